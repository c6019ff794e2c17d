// libFuzzer target: the settings file's reader and writer on an arbitrary file.
//
// Input: two control bytes (which settings change before the save, and to what), then the
// file's bytes. The file is loaded, changed settings are saved, the phrases are saved.
// Checked: what loads is in range; each save succeeds; every byte outside the
// "[Cribbage]" section (the first one: the one that counts) is kept, and a file without
// that section only grows at its end; loading again gives exactly what was saved.
#include "colourtext.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::abort();
}

const ColourCodec kCodec{colourtext::fromText, colourtext::toText};
QString gPath;

QByteArray readFile() {
    QFile f(gPath);
    if (!f.open(QIODevice::ReadOnly)) fault("the saved file cannot be read");
    return f.readAll();
}

void writeFile(const QByteArray& bytes) {
    QFile f(gPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fault("cannot write the test file");
}

// Where the settings section sits: its header line's text ends at `headerEnd`, its line
// end runs to `bodyStart`, the next section starts at `bodyEnd`. found false: none.
struct Region {
    bool found = false;
    qsizetype headerEnd = 0, bodyStart = 0, bodyEnd = 0;
};

bool isSettingsHeader(QByteArray text) {
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    const QByteArray t = text.trimmed();
    if (!t.startsWith('[')) return false;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return false;
    const QByteArray raw = t.mid(1, close - 1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString name = utf8(raw);
    if (utf8.hasError()) name = QString::fromLatin1(raw);
    return name.trimmed().compare(QLatin1String(kSettingsSection), Qt::CaseInsensitive) == 0;
}

bool isHeader(QByteArray text) {
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    const QByteArray t = text.trimmed();
    return t.startsWith('[') && t.contains(']');
}

Region settingsRegion(const QByteArray& file) {
    Region r;
    qsizetype from = 0;
    while (from < file.size()) {
        qsizetype nl = file.indexOf('\n', from);
        const qsizetype next = nl < 0 ? file.size() : nl + 1;
        qsizetype textEnd = nl < 0 ? file.size() : nl;
        if (nl >= 0 && textEnd > from && file[textEnd - 1] == '\r') --textEnd;
        const QByteArray text = file.mid(from, textEnd - from);
        if (!r.found && isSettingsHeader(text)) {
            r = {true, textEnd, next, file.size()};
        } else if (r.found && isHeader(text)) {
            r.bodyEnd = from;
            return r;
        }
        from = next;
    }
    return r;
}

// The save kept every byte outside the settings section.
void checkOthersKept(const QByteArray& before, const QByteArray& after) {
    const Region a = settingsRegion(before);
    const Region b = settingsRegion(after);
    if (!b.found) fault("the saved file has no settings section");
    if (!a.found) {
        if (!after.startsWith(before)) fault("a file without the section was changed, not extended");
        return;
    }
    // (A header that ends the file without a line end may have its "\r" joined by a "\n".)
    if (!after.startsWith(before.left(a.headerEnd)))
        fault("the bytes before the settings section changed");
    if (before.mid(a.bodyEnd) != after.mid(b.bodyEnd))
        fault("the bytes after the settings section changed");
    if (a.bodyStart > a.headerEnd &&
        before.mid(a.headerEnd, a.bodyStart - a.headerEnd) != after.mid(b.headerEnd, b.bodyStart - b.headerEnd))
        fault("the section header's line end changed");
}

void checkRange(const Settings& s) {
    if (s.textSize < 1 || s.textSize > 72) fault("text size out of range");
    if (s.turnSound != kClassicSound && s.turnSound != kNewSound) fault("turn sound out of range");
    if (s.botSpeed != kSlowBots && s.botSpeed != kNormalBots && s.botSpeed != kFastBots)
        fault("bot speed out of range");
    if (s.points && (*s.points < 1 || *s.points > 2)) fault("points out of range");
    if (s.gameType && (*s.gameType < 1 || *s.gameType > 4)) fault("game type out of range");
}

// What the menus might change before a save, picked by the control bytes.
void change(Settings& s, std::uint8_t what, std::uint8_t v) {
    if (what & 1) s.textSize = 8 + 2 * (v % 4);
    if (what & 2) s.bounds = {v - 128, 3 * v, 700 + v, 500 - v};
    if (what & 4) s.turnSound = v & 1;
    if (what & 8) s.chatterSounds = !s.chatterSounds, s.playSounds = v & 2;
    if (what & 16) s.textColour = colourtext::kSystemColourBase + v % 30, s.actionColour = v * 0x10101u;
    if (what & 32) s.points = v % 3 == 0 ? std::nullopt : std::optional<int>(v % 3);
    if (what & 64) s.gameType = v % 5 == 0 ? std::nullopt : std::optional<int>(v % 5);
    if (what & 128) s.botSpeed = v % 3 == 0 ? kSlowBots : v % 3 == 1 ? kFastBots : kNormalBots;
}

Phrases phrasesFrom(std::uint8_t v) {
    Phrases p;
    for (int i = 0; i < kPhraseCount; ++i)
        if (v & (1 << (i % 8))) p[i] = QStringLiteral(" Phrase\r\n%1 = é ").arg(i);
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir(QDir("/dev/shm").exists() ? "/dev/shm/settings_fuzz-XXXXXX"
                                                       : QDir::tempPath() + "/settings_fuzz-XXXXXX");
    if (!dir.isValid()) fault("no temporary folder");
    gPath = dir.filePath(QLatin1String(kSettingsFileName));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    writeFile(file);

    const Settings loaded = loadinifile(gPath, kCodec);
    checkRange(loaded);
    Settings s = loaded;
    change(s, data[0], data[1]);
    if (!saveinifile(gPath, s, kCodec)) fault("the save failed");
    const QByteArray saved = readFile();
    checkOthersKept(file, saved);
    // A choice saved as none leaves the file's key as it was.
    if (!s.points) s.points = loaded.points;
    if (!s.gameType) s.gameType = loaded.gameType;
    Settings back = loadinifile(gPath, kCodec);
    if (!(back == s)) fault("what was saved does not load back");

    const Phrases phrases = phrasesFrom(data[1]);
    if (!savephrases(gPath, phrases)) fault("the phrase save failed");
    checkOthersKept(saved, readFile());
    back = loadinifile(gPath, kCodec);
    for (int i = 0; i < kPhraseCount; ++i) {
        const QString want = QString(phrases[i]).replace(u'\r', u' ').replace(u'\n', u' ').trimmed();
        if (back.phrases[i] != want) fault("a phrase does not load back");
    }
    back.phrases = s.phrases;
    if (!(back == s)) fault("saving the phrases changed another setting");
    return 0;
}
