#pragma once
// The term scores of the children at school: the query behind the score
// sheet, where its edited cells are written, and the class averages.
//
// Every table and column name in the SQL made here comes from the fixed
// lists below, chosen by index; the class is always a bound value.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

class SheetDatabaseProvider;

inline constexpr int ScoreSubjectCount = 10;
// The score columns are 16-bit integers; the sheet takes digits only, so a
// stored score runs from 0 up.
inline constexpr int ScoreMinimum = 0;
inline constexpr int ScoreMaximum = 32767;

// The exam shown: index 0 of 考试时间组合框 the mid-term, 1 the final.
enum ScoreExam : int { MidTermExam = 0, FinalExam = 1 };

// "期中" or "期末".
QString ScoreExamWord(int exam);
// The column of subject `subject` (1 .. 10) of `exam`: 期中1 .. 期中10,
// 期末1 .. 期末10; empty for a subject outside 1 .. 10.
QString ScoreColumn(int exam, int subject);

// The score query: 学号, 姓名 and the ten scores of the exam of the children
// of one class (the one bound value), ordered by the sort key (index of
// 成绩表排序组合框: 0 学号, 1 姓名, k + 1 subject k) and the direction
// (0 "正向", 1 "反向"). Names ascend and scores descend in "正向".
QString ScoreQueryText(int exam, int sortKey, int direction);

// Sets up `provider` to write the ten score columns of `exam` back to
// 学籍表 by 学号 (query column 1); 学号 and 姓名 are never written.
bool ConfigureScoreWriteBack(SheetDatabaseProvider &provider, int exam);

// Writes the edited scores of `provider` (CommitSheet) and announces the
// change of the class's scores; false when nothing was written.
[[nodiscard]] bool CommitScores(SheetDatabaseProvider &provider, const QString &className);

// True when a cell text can be stored as a score: empty (no score) or a
// whole number from ScoreMinimum to ScoreMaximum.
bool IsStorableScore(const QString &text);

// The ten subject names of a class (科目1 .. 科目10 of its 班级表 row);
// empty texts when the class is not found, none when the read fails.
std::optional<QStringList> ClassSubjectNames(const QString &className);

// A class average rounded to a whole number, halves up; 0 without scores.
int RoundedAverage(qint64 sum, qint64 count);

struct ClassAverageRow
{
    QString className;
    // Rounded averages of subjects 1 .. 10; 0 where the class has no score
    // above 0 in that subject.
    std::array<int, ScoreSubjectCount> averages{};
    int total = 0; // the sum of the rounded averages
};

// The averages of `exam` for each class of `classes`, in that order, read in
// one query. Scores of 0 and missing scores do not count. False when the
// query fails (`rows` is then empty).
[[nodiscard]] bool ReadClassAverages(const QStringList &classes, int exam, QVector<ClassAverageRow> &rows);
