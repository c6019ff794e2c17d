// The profile file kept as its raw lines: reading parses them, writing edits
// only the line of the key it sets.
#include "profile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Text of a line as it was read, each part decoded on its own. Files written
// by older Windows programs hold their code page, not UTF-8; Latin-1 keeps
// such bytes readable rather than turning them into replacement marks.
QString decode(const QByteArray& raw) {
    // Stateless: a cut-off sequence at the end is an error, not held back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(raw);
    if (utf8.hasError()) text = QString::fromLatin1(raw);
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

struct Parsed {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;
    QString value;
};

Parsed parse(QByteArray raw) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (raw.startsWith(bom)) raw.remove(0, bom.size());
    const QByteArray t = raw.trimmed();
    if (t.isEmpty() || t[0] == ';' || t[0] == '#') return {};
    if (t[0] == '[') {
        const qsizetype close = t.indexOf(']');
        if (close < 0) return {};
        return {Parsed::Section, decode(t.mid(1, close - 1)).trimmed(), {}};
    }
    const qsizetype eq = raw.indexOf('=');
    if (eq < 0) return {};
    const QString key = decode(raw.left(eq)).trimmed();
    if (key.isEmpty()) return {};
    return {Parsed::Key, key, decode(raw.mid(eq + 1)).trimmed()};
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value is one line: a line break inside it would start a new key.
QString oneLine(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value.trimmed();
}

} // namespace

std::optional<Profile> Profile::load(const QString& path) {
    QFile file(path);
    if (!file.exists()) return Profile{};
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return fromBytes(data);
}

Profile Profile::fromBytes(const QByteArray& bytes) {
    Profile p;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', from);
        if (nl < 0) {
            p.lines_.append({bytes.mid(from), {}});
            break;
        }
        qsizetype end = nl;
        if (end > from && bytes[end - 1] == '\r') --end;
        p.lines_.append({bytes.mid(from, end - from), bytes.mid(end, nl + 1 - end)});
        from = nl + 1;
    }
    return p;
}

qsizetype Profile::findSection(QStringView section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Parsed p = parse(lines_[i].text);
        if (p.kind == Parsed::Section && sameName(p.name, section)) return i;
    }
    return -1;
}

// New lines follow the file's own convention; a new file gets LF.
QByteArray Profile::lineEnd() const {
    for (const Line& l : lines_)
        if (!l.end.isEmpty()) return l.end;
    return "\n";
}

QString Profile::value(QStringView section, QStringView key, const QString& fallback) const {
    const qsizetype at = findSection(section);
    if (at < 0) return fallback;
    for (qsizetype i = at + 1; i < lines_.size(); ++i) {
        const Parsed p = parse(lines_[i].text);
        if (p.kind == Parsed::Section) break;
        if (p.kind == Parsed::Key && sameName(p.name, key)) return p.value;
    }
    return fallback;
}

void Profile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString clean = oneLine(value);
    const QByteArray eol = lineEnd();
    const QByteArray newLine = key.toUtf8() + '=' + clean.toUtf8();
    const qsizetype at = findSection(section);
    if (at < 0) {
        if (!lines_.isEmpty()) {
            if (lines_.last().end.isEmpty()) lines_.last().end = eol;
            if (!lines_.last().text.trimmed().isEmpty()) lines_.append({{}, eol});
        }
        lines_.append({'[' + section.toUtf8() + ']', eol});
        lines_.append({newLine, eol});
        return;
    }
    qsizetype last = at; // the section's last key line: a new key goes below it
    for (qsizetype i = at + 1; i < lines_.size(); ++i) {
        const Parsed p = parse(lines_[i].text);
        if (p.kind == Parsed::Section) break;
        if (p.kind != Parsed::Key) continue;
        if (sameName(p.name, key)) {
            if (p.value == clean) return; // an unchanged line keeps its exact bytes
            // Keep the key's own spelling and spacing; only the value changes.
            QByteArray& text = lines_[i].text;
            qsizetype v = text.indexOf('=') + 1;
            while (v < text.size() && isBlank(text[v]))
                ++v;
            text = text.left(v) + clean.toUtf8();
            return;
        }
        last = i;
    }
    if (lines_[last].end.isEmpty()) lines_[last].end = eol;
    lines_.insert(last + 1, {newLine, eol});
}

QByteArray Profile::bytes() const {
    QByteArray out;
    for (const Line& l : lines_)
        out += l.text + l.end;
    return out;
}

bool Profile::save(const QString& path) const {
    QSaveFile file(path);
    // Unbuffered: a short write (a full disk) then shows in write()'s count;
    // through the buffer it was lost at commit and a cut file replaced the old.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray data = bytes();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString readProfileString(const QString& path, QStringView section, QStringView key,
                          const QString& fallback) {
    const std::optional<Profile> p = Profile::load(path);
    return p ? p->value(section, key, fallback) : fallback;
}

bool writeProfileStrings(const QString& path, const QString& section,
                         const ProfileEntries& entries) {
    std::optional<Profile> p = Profile::load(path);
    if (!p) return false;
    for (const auto& [key, value] : entries)
        p->setValue(section, key, value);
    return p->save(path);
}
