/*
 * Holds a table of string cells, where row 0 is the local player and each later row is one tallied
 * player with the name in column 0. It also holds a checklist built from the current seats.
 * addgame validates every affected count before raising any of them, and each change emits
 * changed. Callers address tallied players by position: row - 1.
 */
#include "tally.h"

#include "appfiles.h"

namespace {

const QString kZero = QStringLiteral("0");
const QString kWaiting = QStringLiteral("<Waiting>");

// Every cell is "0", including the name column.
QStringList zeroRow() {
    return QStringList(Tally::kColumns, kZero);
}

// A line break inside a name would break the line-per-cell file format.
QString cleanName(QString name) {
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

bool isCount(const QString& cell) {
    bool ok = false;
    cell.toLongLong(&ok);
    return ok;
}

} // namespace

// Row 0 always exists, so rows 1 and up are the only removable ones.
Tally::Tally(QObject* parent) : QObject(parent), rows_{zeroRow()} {}

QString Tally::defaultPath() {
    return appfiles::programFile(QString::fromLatin1(kFileName));
}

QStringList Tally::talliedNames() const {
    QStringList names;
    for (int row = 1; row < rowCount(); ++row)
        names << rows_[row][0];
    return names;
}

// Case-insensitive, and the first match wins. The result counts from 0 for row 1, so stopTallying
// and moverow are one apart.
int Tally::talliedIndex(const QString& name) const {
    for (int row = 1; row < rowCount(); ++row)
        if (rows_[row][0].compare(name, Qt::CaseInsensitive) == 0) return row - 1;
    return -1;
}

// Stores a copy taken now; later loads see this snapshot until setSeats is called again.
void Tally::setSeats(const Seats& seats) {
    seats_ = [seats] { return seats; };
}

// Takes seats 1 to seatcount, never beyond the names given. It skips the local seat and waiting
// seats, and marks each entry by whether its name is already tallied.
void Tally::loadchecklist() {
    checklist_.clear();
    const Seats seats = seats_ ? seats_() : Seats{};
    for (int n = 1; n <= seats.seatcount && n <= seats.names.size(); ++n) {
        if (n == seats.myseat) continue;
        const QString name = cleanName(seats.names[n - 1]);
        if (name == kWaiting) continue;
        checklist_.append({name, talliedIndex(name) >= 0});
    }
    emit changed();
}

// An empty cell passes, because addit reads it as 0.
void Tally::requireCounts(int row, std::initializer_list<int> columns) const {
    for (int column : columns) {
        const QString& cell = rows_[row][column];
        if (!cell.isEmpty() && !isCount(cell))
            throw TallyFormatError(QStringLiteral("'%1' is not a valid integer value").arg(cell));
    }
}

// Returns false and changes nothing when the local seat is not in 1 to seatcount. Row 0 gets
// column 1 raised, plus column 2 when the local winner name is given. Each tallied seated player
// gets columns 1 and 5 raised. Those on the winning side (by name, or as partner when the local
// player did not win) also get 2 and 6. Otherwise they get 3 and 7 when the local player won, or 4
// and 8 when not.
bool Tally::addgame(const QString& winnerText, const QString& partnerText) {
    const Seats seats = seats_ ? seats_() : Seats{};
    if (seats.myseat < 1 || seats.myseat > seats.seatcount) return false; // watching
    loadchecklist();
    const QString winner = cleanName(winnerText);
    const QString partner = cleanName(partnerText);
    const bool mine = winner == QLatin1String(kLocalWinner);

    QList<int> rows;
    for (const Entry& entry : checklist_) {
        const int index = talliedIndex(entry.name);
        if (index >= 0) rows << index + 1;
    }
    // Check every count first, so a bad cell changes nothing at all.
    requireCounts(0, {1, 2});
    for (int row : rows)
        requireCounts(row, {1, 2, 3, 4, 5, 6, 7, 8});

    addtomineincrease(1);
    if (mine) addtomineincrease(2);
    for (int row : rows) {
        for (int column = 1; column < kColumns; ++column)
            if (rows_[row][column].isEmpty()) rows_[row][column] = kZero;
        addit(1, row);
        addit(5, row);
        const QString& name = rows_[row][0];
        if (name == winner || (!mine && !partner.isEmpty() && name == partner)) {
            addit(2, row);
            addit(6, row);
        } else if (mine) {
            addit(3, row);
            addit(7, row);
        } else {
            addit(4, row);
            addit(8, row);
        }
    }
    emit changed();
    return true;
}

qint64 Tally::addtomineincrease(int column) {
    const qint64 value = addit(column, 0);
    emit changed();
    return value;
}

void Tally::addtomineset(int column, const QString& text) {
    rows_[0][column] = text;
    emit changed();
}

// An empty cell counts as 0, so "" becomes "1" and "41" becomes "42". Returns the new value.
qint64 Tally::addit(int column, int row) {
    QString& cell = rows_[row][column];
    bool ok = true;
    const qint64 value = cell.isEmpty() ? 0 : cell.toLongLong(&ok);
    if (!ok) throw TallyFormatError(QStringLiteral("'%1' is not a valid integer value").arg(cell));
    cell = QString::number(value + 1);
    return value + 1;
}

void Tally::moverow(int row) {
    // Row 0 is the local player and stays.
    if (row < 1 || row >= rowCount()) return;
    rows_.removeAt(row);
    emit changed();
}

// Zeroes columns 5 onward of every tallied row. Columns 1 to 4 and row 0 keep their counts.
void Tally::loadtally() {
    for (int row = 1; row < rowCount(); ++row)
        for (int column = 5; column < kColumns; ++column)
            rows_[row][column] = kZero;
    emit changed();
}

// Leaves one row with an empty name and zero counts. The checklist stays, but nothing in it is
// checked.
void Tally::reset() {
    QStringList first = zeroRow();
    first[0].clear();
    rows_ = {first};
    for (Entry& entry : checklist_)
        entry.checked = false;
    emit changed();
}

// Checking or unchecking a name that is not yet tallied adds a zero row for it and leaves it
// checked.
void Tally::checklistClickCheck(int index, bool checked) {
    if (index < 0 || index >= checklist_.size()) return;
    Entry& entry = checklist_[index];
    entry.checked = checked;
    // Unchecking a tallied player here keeps him tallied; checking a new one
    // starts his row.
    if (talliedIndex(entry.name) < 0) {
        QStringList row = zeroRow();
        row[0] = entry.name;
        rows_.append(row);
        entry.checked = true;
    }
    emit changed();
}

// position is the 0-based tallied index, so the row removed is position + 1. If another row with
// the same name, ignoring case, remains, the mark stays set.
void Tally::stopTallying(int position) {
    if (position < 0 || position + 1 >= rowCount()) return;
    const QString name = rows_[position + 1][0];
    moverow(position + 1);
    // Keep the marks in step, so a stale mark cannot start the player again.
    for (Entry& entry : checklist_)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            entry.checked = talliedIndex(name) >= 0;
    emit changed();
}

// An empty table is replaced by a single zero row so that row 0 still exists.
void Tally::setTable(const Table& table) {
    rows_ = table.isEmpty() ? Table{zeroRow()} : table;
    emit changed();
}
