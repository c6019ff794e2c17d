#pragma once
// The win tally: the count table behind the tally window, its text format and
// its file. Row 0 is the local player; row k (k >= 1) is the k-th player in
// "Players Being Tallied", so that list is simply column 0 of rows 1 and up.
//
// Columns: 0 name, 1 games, 2 his wins, 3 your wins, 4 neither won (all time);
// 5-8 the same for this run of the program. Row 0 uses columns 1 (games) and
// 2 (your wins) only.
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <stdexcept>

class TallyFormatError : public std::runtime_error {
  public:
    explicit TallyFormatError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

class Tally : public QObject {
    Q_OBJECT
  public:
    static constexpr int kColumns = 9;
    static constexpr const char* kFileName = "Cribbagetally.tld";
    static constexpr const char* kLocalWinner = "addtomine"; // addgame's "we won"

    // The seats of the game on the table: names[n - 1] is the label of seat n.
    struct Seats {
        QStringList names;
        int myseat = 0;
        int seatcount = 0;
    };
    struct Entry { // one line of "Players In Current Game"
        QString name;
        bool checked = false;
    };
    using Table = QList<QStringList>; // rows of kColumns cells

    explicit Tally(QObject* parent = nullptr);

    // The program's tally file (beside the executable, or the config folder).
    static QString defaultPath();

    const Table& table() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    QString cell(int column, int row) const { return rows_.at(row).at(column); }
    QStringList talliedNames() const;
    int talliedIndex(const QString& name) const; // position in the list, -1 when absent
    const QList<Entry>& checklist() const { return checklist_; }

    // Where loadchecklist takes the seats from; the main window supplies it.
    void setSeatSource(std::function<Seats()> source) { seats_ = std::move(source); }
    void setSeats(const Seats& seats);

    void loadchecklist();
    // Records one finished game; winner is kLocalWinner or the winner's name.
    // A game won by a partnership without the local player is one call with
    // both names, so it counts once and as a win for each of them.
    // Does nothing and returns false when the local player only watches.
    bool addgame(const QString& winner, const QString& partner = {});
    qint64 addtomineincrease(int column);
    void addtomineset(int column, const QString& text);
    qint64 addit(int column, int row);
    void moverow(int row);
    // After reading the file: the run's columns start at 0.
    void loadtally();
    void reset();
    // A check mark changed in "Players In Current Game".
    void checklistClickCheck(int index, bool checked);
    // Removes the player at position of "Players Being Tallied" with his row.
    void stopTallying(int position);

    // Tally text: column count, row count, then every cell column by column.
    QByteArray toText() const;
    static Table fromText(const QByteArray& text, const QString& source);
    void setTable(const Table& table);

    // Reading and writing the compressed file; both throw on failure.
    void readFile(const QString& path);
    void writeFile(const QString& path) const;

    // Start-up read: an absent file is an empty tally; a file that cannot be
    // read is moved aside under a dated name (appfiles::moveAside) so
    // the exit write cannot destroy it, nor a later damaged file the first copy.
    // Returns the error text to show, empty when all went well.
    QString startup(const QString& path);
    // Exit write; never throws. Returns the error text, empty when written.
    QString shutdown(const QString& path);

  signals:
    void changed();

  private:
    void requireCounts(int row, std::initializer_list<int> columns) const;

    Table rows_;
    QList<Entry> checklist_;
    std::function<Seats()> seats_;
    bool keepFile_ = false; // a damaged file could not be moved aside
};
