// The settings table: every key of the section in the file's order, with what
// a missing key reads as and how its text maps to and from a Settings field.
#include "settings.h"

#include "appfiles.h"
#include "profile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Lobby keys are the lobby's to write; the table only reads them.
enum class Writer { Save, PhraseEditor, LobbyWindow, Lobby };

struct Key {
    const char* name;
    const char* missing; // what a missing key reads as
    Writer writer;
    // False when the text is malformed: the key then reads as missing.
    bool (*read)(Settings&, const QString& text, const ColourCodec&);
    // nullopt: the key is not written.
    std::optional<QString> (*write)(const Settings&, const ColourCodec&);
};

std::optional<int> integer(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString number(int v) {
    return QString::number(v);
}

QString boolean(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Only the exact text "false" turns a switch off, as the lobby writes it.
bool on(const QString& text) {
    return text != QLatin1String("false");
}

std::uint32_t colour(const QString& text, const ColourCodec& c) {
    const auto v = c.read ? c.read(text) : std::nullopt;
    return v.value_or(0); // no colour reads as black
}

std::optional<QString> colourText(std::uint32_t v, const ColourCodec& c) {
    return c.write ? std::optional<QString>(c.write(v)) : std::nullopt;
}

// A font of no size cannot be drawn and a huge one hides the chat.
constexpr int kMaxTextSize = 72;

template <int Bounds::*Side> bool readBound(Settings& s, const QString& t, const ColourCodec&) {
    const auto v = integer(t);
    if (!v) return false;
    s.bounds.*Side = *v;
    return true;
}

template <int Bounds::*Side>
std::optional<QString> writeBound(const Settings& s, const ColourCodec&) {
    return number(s.bounds.*Side);
}

template <int N> constexpr Key phrase(const char* name) {
    return {name, "", Writer::PhraseEditor,
            [](Settings& s, const QString& t, const ColourCodec&) {
                s.phrases[N] = t;
                return true;
            },
            [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
                return s.phrases[N];
            }};
}

const Key kKeys[] = {
    {"Textsize", "8", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         const auto v = integer(t);
         if (!v || *v < 1 || *v > kMaxTextSize) return false;
         s.textSize = *v;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return number(s.textSize);
     }},
    {"Top", "3", Writer::Save, readBound<&Bounds::top>, writeBound<&Bounds::top>},
    {"Left", "3", Writer::Save, readBound<&Bounds::left>, writeBound<&Bounds::left>},
    {"Width", "766", Writer::Save, readBound<&Bounds::width>, writeBound<&Bounds::width>},
    {"Height", "530", Writer::Save, readBound<&Bounds::height>, writeBound<&Bounds::height>},
    {"Turnsound", "0", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.turnSound = t == QLatin1String("1") ? kNewSound : kClassicSound;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return number(s.turnSound);
     }},
    {"ChatterSounds", "true", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.chatterSounds = on(t);
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return boolean(s.chatterSounds);
     }},
    {"Textcolor", "clblack", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec& c) {
         s.textColour = colour(t, c);
         return true;
     },
     [](const Settings& s, const ColourCodec& c) { return colourText(s.textColour, c); }},
    {"Actioncolor", "clblack", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec& c) {
         s.actionColour = colour(t, c);
         return true;
     },
     [](const Settings& s, const ColourCodec& c) { return colourText(s.actionColour, c); }},
    // An unusable choice leaves the dialog's own; a number above 2 means 121.
    {"Playtoscore1", "1", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         auto v = integer(t);
         if (v && *v > 2) v = 1;
         s.points = v && *v >= 1 ? v : std::nullopt;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return s.points ? std::optional<QString>(number(*s.points)) : std::nullopt;
     }},
    {"Gametype", "1", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.gameType = std::nullopt;
         for (int g = 1; g <= 4; ++g)
             if (t == number(g)) s.gameType = g;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return s.gameType ? std::optional<QString>(number(*s.gameType)) : std::nullopt;
     }},
    // Anything but the two other speeds is Normal, a missing key included.
    {"Botspeed", "", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.botSpeed = t == QLatin1String("2000")  ? kSlowBots
                      : t == QLatin1String("500") ? kFastBots
                                                  : kNormalBots;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return number(s.botSpeed);
     }},
    phrase<0>("Phrase1"),
    phrase<1>("Phrase2"),
    phrase<2>("Phrase3"),
    phrase<3>("Phrase4"),
    phrase<4>("Phrase5"),
    phrase<5>("Phrase6"),
    phrase<6>("Phrase7"),
    phrase<7>("Phrase8"),
    phrase<8>("Phrase9"),
    phrase<9>("Phrase10"),
    {"Playsounds", "true", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.playSounds = on(t);
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return boolean(s.playSounds);
     }},
    // Anything but "expert" is the classic computer, a missing key included.
    {"Computerplayers", "classic", Writer::Save,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.expertComputers = t.compare(QLatin1String("expert"), Qt::CaseInsensitive) == 0;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return QString::fromLatin1(s.expertComputers ? "expert" : "classic");
     }},
    // Where the installed lobby is and where its installer can be fetched.
    {"Lobbypath", "", Writer::Lobby,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.lobbyPath = t;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> { return s.lobbyPath; }},
    {"Lobbyurl", "", Writer::Lobby,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.lobbyUrl = t;
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> { return s.lobbyUrl; }},
    {"Showdownload", "true", Writer::LobbyWindow,
     [](Settings& s, const QString& t, const ColourCodec&) {
         s.showDownload = on(t);
         return true;
     },
     [](const Settings& s, const ColourCodec&) -> std::optional<QString> {
         return boolean(s.showDownload);
     }},
};

bool writeKeys(const QString& path, Writer writer, const Settings& s, const ColourCodec& c) {
    ProfileEntries entries;
    for (const Key& k : kKeys) {
        if (k.writer != writer) continue;
        if (const auto text = k.write(s, c)) entries.append({QLatin1String(k.name), *text});
    }
    return writeProfileStrings(path, QLatin1String(kSettingsSection), entries);
}

} // namespace

QString settingsPath() {
    return appfiles::programFile(QLatin1String(kSettingsFileName));
}

Settings loadinifile(const QString& path, const ColourCodec& colours) {
    // One read of the file; a file that cannot be read gives every default.
    const Profile file = Profile::load(path).value_or(Profile{});
    const QString section = QString::fromLatin1(kSettingsSection);
    Settings s;
    for (const Key& k : kKeys) {
        const QString missing = QString::fromLatin1(k.missing);
        if (!k.read(s, file.value(section, QString::fromLatin1(k.name), missing), colours))
            k.read(s, missing, colours);
    }
    return s;
}

bool saveinifile(const QString& path, const Settings& settings, const ColourCodec& colours) {
    return writeKeys(path, Writer::Save, settings, colours);
}

namespace {
// Text files hold no control codes but tab, the line ends, form feed and the old
// end-of-file mark; a NUL or the like means the file is binary or overwritten.
bool holdsNoText(const QByteArray& bytes) {
    // A UTF-16 file (Windows can write one) is full of NULs and still text.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return false;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) return true;
    }
    return false;
}
} // namespace

QString rescueinifile(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("it cannot be read");
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            why = QStringLiteral("it cannot be read");
        else if (holdsNoText(bytes))
            why = QStringLiteral("it holds bytes no text file holds");
    }
    file.close();
    if (why.isEmpty()) return {};
    const QString aside = appfiles::moveAside(path);
    if (aside.isEmpty())
        return QStringLiteral("The settings file ") + path + QStringLiteral(" is damaged (") + why +
               QStringLiteral(") and could not be moved aside; the default settings are used.");
    return QStringLiteral("The settings file ") + path + QStringLiteral(" is damaged (") + why +
           QStringLiteral("); it was moved aside as ") + aside +
           QStringLiteral(" and the default settings are used.");
}

bool savephrases(const QString& path, const Phrases& phrases) {
    Settings s;
    s.phrases = phrases;
    return writeKeys(path, Writer::PhraseEditor, s, {});
}

bool saveshowdownload(const QString& path, bool show) {
    Settings s;
    s.showDownload = show;
    return writeKeys(path, Writer::LobbyWindow, s, {});
}

Bounds closingBounds(Bounds window, QSize workArea) {
    constexpr int kShrink = 15;
    if (window.width > workArea.width()) window.width -= kShrink;
    if (window.height > workArea.height()) window.height -= kShrink;
    return window;
}
