#pragma once
// The table's preferences in the "Cribbage" section of the settings file it
// shares with the lobby: one value type and the operations that load and save it.
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr char kSettingsFileName[] = "korvexlobby.ini";
inline constexpr char kSettingsSection[] = "Cribbage";
inline constexpr int kPhraseCount = 10;

// Colours as 0x00BBGGRR values, read and written as text by the caller's
// functions (the colour names live above this layer, with the chat).
// read gives nullopt for text that is no colour, which loads as black.
struct ColourCodec {
    std::optional<std::uint32_t> (*read)(QStringView text) = nullptr;
    QString (*write)(std::uint32_t value) = nullptr;
};

// The main window's outer frame in screen pixels.
struct Bounds {
    int top = 3;
    int left = 3;
    int width = 766;
    int height = 530;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Turn sound tags and computer-player step intervals as the menus hold them.
enum TurnSound { kClassicSound = 0, kNewSound = 1 };
enum BotSpeed { kSlowBots = 2000, kNormalBots = 1000, kFastBots = 500 };

using Phrases = std::array<QString, kPhraseCount>;

// What a fresh installation (no file) loads.
struct Settings {
    int textSize = 8; // chat font points; the menu has 8, 10, 12 and 14
    Bounds bounds;
    int turnSound = kClassicSound;
    bool chatterSounds = true;
    std::uint32_t textColour = 0;
    std::uint32_t actionColour = 0;
    // Game start dialog: 1 = to 121, 2 = to 61; game type 1..4. nullopt on
    // load: the file holds no usable choice and the dialog keeps its own.
    // nullopt on save: that key is left as the file has it.
    std::optional<int> points = 1;
    std::optional<int> gameType = 1;
    int botSpeed = kNormalBots;
    Phrases phrases; // an empty phrase keeps the button's built-in one
    bool playSounds = true;
    bool expertComputers = false; // the host's computer players: the Expert, else the classic ones
    // The lobby: its program, its installer's address (both written by the
    // lobby, read here), and whether its window shows at a solo start.
    QString lobbyPath;
    QString lobbyUrl;
    bool showDownload = true;
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Where the file lives: beside the executable when that folder is writable,
// else in the user's configuration folder.
QString settingsPath();

// Every key of the section; what is missing or malformed gives its default.
Settings loadinifile(const QString& path, const ColourCodec& colours);

// Every key but the phrases, in the file's order. False when the file could
// not be written; it is then as it was.
bool saveinifile(const QString& path, const Settings& settings, const ColourCodec& colours);

// A damaged settings file (one that cannot be read, or holds bytes no text file holds, such
// as NUL) is moved aside under a dated name before anything is saved over it. Returns the
// error text naming the copy, empty when the file is sound or absent. A value out of range
// is no damage: its key reads as its default and the file stays.
QString rescueinifile(const QString& path);

// The ten phrase keys, as the phrase editor's Done writes them.
bool savephrases(const QString& path, const Phrases& phrases);

// "Showdownload", as the lobby window's check box writes it.
bool saveshowdownload(const QString& path, bool show);

// The bounds to save when the window closes: a side larger than the desktop's
// work area is shortened by 15 pixels, once.
Bounds closingBounds(Bounds window, QSize workArea);
