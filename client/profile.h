#pragma once
// An INI-style profile file shared with other programs: read one key, change a
// few keys, and leave every other byte of the file as it was.
//
// Section and key names match without regard to case; a value is the text
// after the first "=" with surrounding blanks removed. Lines starting with ";"
// or "#" are comments. When a name occurs twice, the first one counts.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>

class Profile {
  public:
    // The file at path; a missing file gives an empty profile. nullopt when
    // the file exists but cannot be read, so that nobody overwrites what they
    // could not see.
    static std::optional<Profile> load(const QString& path);
    static Profile fromBytes(const QByteArray& bytes);

    // The key's value, or fallback when the section or key is missing.
    QString value(QStringView section, QStringView key, const QString& fallback) const;

    // Replaces the key's value in its line, or adds the key at the end of its
    // section, or adds the section at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray bytes() const;

    // Writes to a new file beside path and renames it over path only when it
    // is complete; false when that failed, and the old file is then untouched.
    bool save(const QString& path) const;

  private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\r\n", "\n", or empty for a last line without one
    };
    QList<Line> lines_;

    qsizetype findSection(QStringView section) const;
    QByteArray lineEnd() const;
};

using ProfileEntries = QList<std::pair<QString, QString>>;

// One key, read from the file each time; fallback when the file, section or
// key is missing or the file cannot be read.
QString readProfileString(const QString& path, QStringView section, QStringView key,
                          const QString& fallback);

// Sets the given keys of one section with one read and one atomic write.
// False when the file could not be read or replaced; it is then unchanged.
bool writeProfileStrings(const QString& path, const QString& section,
                         const ProfileEntries& entries);

inline bool writeProfileString(const QString& path, const QString& section, const QString& key,
                               const QString& value) {
    return writeProfileStrings(path, section, {{key, value}});
}
