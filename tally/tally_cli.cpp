/*
 * Runs the cribbage-tally command line. runTallyCli checks the command and its argument count,
 * then either prints the tally (show) or hands the files to the Tlzrw1 codec (pack, unpack,
 * advise). show reads the file through Tally::readFile, so it applies the same decompression and
 * format checks as the table program. Every exception from either path is caught in runTallyCli
 * and becomes exit code 2, with its message on err. A bad command prints the usage on err and
 * returns 1; a lone --help or -h prints it on out and returns 0.
 */
#include "tally_cli.h"

#include "lzrw1.h"
#include "tally.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

void usage(QTextStream& err) {
    err << "usage: cribbage-tally show [FILE]   totals and every tallied player\n"
           "       cribbage-tally pack IN OUT   compress IN (fast mode)\n"
           "       cribbage-tally unpack IN OUT expand a container of either mode\n"
           "       cribbage-tally advise IN     the codec's advice for IN\n";
}

// Four counts from column first onward, each right-aligned in a field of 10; an empty cell prints
// as 0. With first = 1 the line is games, his wins, your wins and neither won for all time; with
// first = 5 it is the same for the session.
QString counts(const QStringList& row, int first) {
    QString line;
    for (int column = first; column < first + 4; ++column)
        line +=
            QStringLiteral("%1").arg(row[column].isEmpty() ? QStringLiteral("0") : row[column], 10);
    return line;
}

// A folder or a file that cannot be opened is an error of its own. An absent file prints the
// counts of a fresh Tally. A file that the codec or the format check rejects is reported as not a
// tally file.
void show(const QString& path, QTextStream& out) {
    Tally tally;
    out << "Tally file: " << path << '\n';
    const QFileInfo info(path);
    if (info.isDir())
        throw std::runtime_error(
            QStringLiteral("%1 is a folder, not a tally file").arg(path).toStdString());
    if (info.exists()) {
        // An unreadable file is reported as such, not as one that holds no tally.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
        // Opening the file only probes that it is readable; readFile opens it again by path
        // through the codec.
        file.close();
        try {
            tally.readFile(path);
        } catch (const std::exception& e) {
            // Say it in plain words first; the codec's own text tells what it found.
            throw std::runtime_error(QStringLiteral("%1 is not a tally file (%2)")
                                         .arg(path, QString::fromUtf8(e.what()))
                                         .toStdString());
        }
    } else {
        out << "(no tally file yet)\n";
    }
    // Row 0 is the local player: column 1 holds his games and column 2 his wins.
    out << "Total Games: " << tally.cell(1, 0) << '\n';
    out << "Your Wins: " << tally.cell(2, 0) << '\n';
    // A table that holds only row 0 has nobody tallied, so the player table is skipped.
    if (tally.rowCount() == 1) {
        out << "No players are being tallied.\n";
        return;
    }
    // A negative field width left-aligns the name in 20 characters; the other headings use the
    // same width of 10 as counts, so the columns line up.
    out << '\n'
        << QStringLiteral("%1%2%3%4%5 |%6%7%8%9")
               .arg(QStringLiteral("Player"), -20)
               .arg(QStringLiteral("Games"), 10)
               .arg(QStringLiteral("His Wins"), 10)
               .arg(QStringLiteral("Your Wins"), 10)
               .arg(QStringLiteral("Neither"), 10)
               .arg(QStringLiteral("Session"), 10)
               .arg(QStringLiteral("His Wins"), 10)
               .arg(QStringLiteral("Your Wins"), 10)
               .arg(QStringLiteral("Neither"), 10)
        << '\n';
    for (int row = 1; row < tally.rowCount(); ++row) {
        const QStringList& cells = tally.table()[row];
        out << QStringLiteral("%1").arg(cells[0], -20) << counts(cells, 1) << " |"
            << counts(cells, 5) << '\n';
    }
}

} // namespace

int runTallyCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString command = args.value(0);
    // Help is given only when it is the sole argument; "show --help" would instead read a file
    // named --help.
    if (args.size() == 1 && (command == "--help" || command == "-h")) {
        usage(out);
        return 0;
    }
    const qsizetype n = args.size();
    // Exact argument counts, with the command included: show takes an optional file, pack and
    // unpack two files, advise one.
    const bool known = (command == "show" && n <= 2) ||
                       ((command == "pack" || command == "unpack") && n == 3) ||
                       (command == "advise" && n == 2);
    if (!known) {
        usage(err);
        return 1;
    }
    try {
        if (command == "show") {
            show(n == 2 ? args[1] : Tally::defaultPath(), out);
            return 0;
        }
        Tlzrw1 codec;
        codec.InputFile = args[1];
        if (command == "advise") {
            QString advice;
            // Advise reports through OnStatus; each call overwrites advice, so only its last
            // status line is printed.
            codec.OnStatus = [&](const QString& line) { advice = line; };
            codec.Advise();
            out << advice << '\n';
            return 0;
        }
        codec.OutputFile = args[2];
        codec.CompressMode = TCompressMode::Fast;
        // Both calls return the number of bytes written to OutputFile, which is printed.
        const std::int64_t written = command == "pack" ? codec.Compress() : codec.Decompress();
        out << args[2] << ": " << written << " bytes\n";
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 2;
    }
}
