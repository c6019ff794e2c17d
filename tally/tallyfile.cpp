// The tally's text format and its compressed file.
#include "lzrw1.h"
#include "tally.h"

#include "appfiles.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

namespace {
// Every value is followed by CR LF; fromText accepts bare LF as well, because it strips a trailing
// CR from each line.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// The whole text is decoded one way: a single invalid UTF-8 sequence anywhere switches the entire
// file to Latin-1.
QString decode(const QByteArray& text) {
    // Our own files are UTF-8; older ones may hold names in a single-byte
    // code page, which Latin-1 keeps readable.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString decoded = utf8(text);
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}
} // namespace

// The layout is column-major. With 2 rows the text is "9", "2", then name of row 0, name of row 1,
// games of row 0, games of row 1, and so on: 2 + 9 * 2 = 20 lines, each ending in CR LF.
QByteArray Tally::toText() const {
    QByteArray out =
        QByteArray::number(kColumns) + kLineEnd + QByteArray::number(rowCount()) + kLineEnd;
    for (int column = 0; column < kColumns; ++column)
        for (const QStringList& row : rows_)
            out += row[column].toUtf8() + kLineEnd;
    return out;
}

Tally::Table Tally::fromText(const QByteArray& text, const QString& source) {
    // One error object serves every rejection below, so every kind of damage gives the same
    // message naming source.
    const TallyFormatError damaged(source +
                                   QStringLiteral(" : this file does not hold a valid tally !"));
    QStringList lines = decode(text).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);

    bool ok = false;
    // The first line must be exactly the column count 9, not merely a number.
    if (lines.size() < 2 || lines[0].trimmed().toInt(&ok) != kColumns || !ok) throw damaged;
    const qsizetype rows = lines[1].trimmed().toLongLong(&ok);
    // Bound the row count by the lines present before building anything.
    if (!ok || rows < 1 || rows > (lines.size() - 2) / kColumns) throw damaged;

    Table table(rows, QStringList(kColumns));
    qsizetype line = 2;
    for (int column = 0; column < kColumns; ++column) {
        for (qsizetype row = 0; row < rows; ++row) {
            const QString& cell = lines[line++];
            // Column 0 holds names and takes any text. Count cells must be empty or a whole
            // number; any lines beyond the table are ignored.
            if (column > 0 && !cell.isEmpty()) {
                cell.toLongLong(&ok);
                if (!ok) throw damaged;
            }
            table[row][column] = cell;
        }
    }
    return table;
}

// The whole file is expanded into memory first. setTable runs only when fromText succeeds, so a
// codec or format error throws before the table changes.
void Tally::readFile(const QString& path) {
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    Tlzrw1 codec;
    codec.InputFile = path;
    codec.OutputStream = &text;
    codec.Decompress();
    setTable(fromText(text.data(), path));
}

void Tally::writeFile(const QString& path) const {
    QBuffer text;
    text.setData(toText());
    text.open(QIODevice::ReadOnly);
    Tlzrw1 codec;
    codec.CompressMode = TCompressMode::Fast;
    codec.InputStream = &text;
    codec.OutputFile = path;
    codec.Compress(); // replaces the old file only once the new one is complete
}

// Each call starts from a table of one row, row 0, with every cell "0", and an empty checklist.
QString Tally::startup(const QString& path) {
    keepFile_ = false;
    checklist_.clear();
    rows_ = {QStringList(kColumns, QStringLiteral("0"))};
    QString error;
    if (QFile::exists(path)) {
        try {
            readFile(path);
        } catch (const std::exception& e) {
            // After any failure the run starts again from a zeroed row 0.
            rows_ = {QStringList(kColumns, QStringLiteral("0"))};
            error = QString::fromUtf8(e.what());
            // A name of its own for each damaged file: an earlier copy is never replaced.
            const QString aside = appfiles::moveAside(path);
            if (!aside.isEmpty()) {
                error += QStringLiteral("\nThe damaged tally file was moved aside as ") + aside +
                         QStringLiteral("; a new tally starts.");
            } else {
                // With keepFile_ set, shutdown writes nothing for the rest of the run, so the
                // damaged file is left as it is.
                keepFile_ = true;
                error += QStringLiteral("\nThe damaged tally file ") + path +
                         QStringLiteral(" could not be moved aside; it is left as it is and this "
                                        "run's games will not be saved.");
            }
        }
    }
    loadtally();
    return error;
}

QString Tally::shutdown(const QString& path) {
    if (keepFile_)
        return QStringLiteral("The tally was not saved: ") + path + QStringLiteral(" was kept.");
    try {
        writeFile(path);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
