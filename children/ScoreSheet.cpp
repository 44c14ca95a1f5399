/*
 * Builds the score SQL and the provider's write-back settings from a fixed table of twenty score
 * columns chosen by exam and subject, so no column name is formed from user text, and the class is
 * a bound value. ScoreQueryText and ConfigureScoreWriteBack must be given the same exam, so that
 * query columns 3 .. 12 are the columns written. ReadClassAverages sums and counts each class's
 * scores in one grouped query and rounds the averages with whole-number arithmetic.
 */
#include "ScoreSheet.h"

#include "core/ClassSettings.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/SheetDatabaseProvider.h"

#include <QHash>

namespace {

// The twenty score columns, mid-term first; the only names that score SQL
// takes from outside this file's own text.
const QStringList &ScoreColumns()
{
    static const QStringList columns{
        QStringLiteral("期中1"), QStringLiteral("期中2"),  QStringLiteral("期中3"), QStringLiteral("期中4"),
        QStringLiteral("期中5"), QStringLiteral("期中6"),  QStringLiteral("期中7"), QStringLiteral("期中8"),
        QStringLiteral("期中9"), QStringLiteral("期中10"), QStringLiteral("期末1"), QStringLiteral("期末2"),
        QStringLiteral("期末3"), QStringLiteral("期末4"),  QStringLiteral("期末5"), QStringLiteral("期末6"),
        QStringLiteral("期末7"), QStringLiteral("期末8"),  QStringLiteral("期末9"), QStringLiteral("期末10"),
    };
    return columns;
}

int ExamIndex(int exam)
{
    // Any exam other than FinalExam, including an unexpected value, reads as the mid-term.
    return exam == FinalExam ? 1 : 0;
}

} // namespace

QString ScoreExamWord(int exam)
{
    return ExamIndex(exam) == 1 ? QStringLiteral("期末") : QStringLiteral("期中");
}

QString ScoreColumn(int exam, int subject)
{
    if (subject < 1 || subject > ScoreSubjectCount)
        return {};
    // Worked index: final exam, subject 3 gives 1 * 10 + 3 - 1 = 12, which is 期末3.
    return ScoreColumns().at(ExamIndex(exam) * ScoreSubjectCount + subject - 1);
}

QString ScoreQueryText(int exam, int sortKey, int direction)
{
    QStringList columns{QStringLiteral("学号"), QStringLiteral("姓名")};
    for (int k = 1; k <= ScoreSubjectCount; ++k)
        columns.append(ScoreColumn(exam, k));
    // Any direction other than 1 counts as forward.
    const bool forward = direction != 1;
    QString order;
    // Sort key 1 (姓名) and any key outside 0 .. 11 fall through to the name order. For example, key
    // 4, forward, mid-term orders by 期中3 DESC, 学号, with 学号 breaking ties.
    if (sortKey == 0)
        order = forward ? QStringLiteral("学号") : QStringLiteral("学号 DESC");
    else if (sortKey >= 2 && sortKey <= ScoreSubjectCount + 1)
        // Scores list the best first in "正向".
        order = ScoreColumn(exam, sortKey - 1) + (forward ? QStringLiteral(" DESC, 学号") : QStringLiteral(", 学号"));
    else
        order = forward ? QStringLiteral("姓名 COLLATE ZH, 学号") : QStringLiteral("姓名 COLLATE ZH DESC, 学号");
    return QStringLiteral("SELECT %1 FROM 学籍表 WHERE 所在班级 = ? ORDER BY %2")
        .arg(columns.join(QStringLiteral(", ")), order);
}

bool ConfigureScoreWriteBack(SheetDatabaseProvider &provider, int exam)
{
    // Two default entries line the subject columns up as query columns 3 .. 12, and each score
    // column is written as an integer from ScoreMinimum to ScoreMaximum.
    QVector<ProviderColumn> columns(2); // 学号 and 姓名: never written
    for (int k = 1; k <= ScoreSubjectCount; ++k)
        columns.append({ScoreColumn(exam, k), ProviderColumn::Integer, ScoreMinimum, ScoreMaximum});
    // 学号, query column 1, is the key that finds each row to write.
    return provider.SetWriteBack(QStringLiteral("学籍表"), QStringLiteral("学号"), 1, columns);
}

bool CommitScores(SheetDatabaseProvider &provider, const QString &className)
{
    return AnnounceIfStored(provider.CommitSheet(), DataKind::Scores, className);
}

bool IsStorableScore(const QString &text)
{
    // An empty text is storable; it removes the score.
    if (text.isEmpty())
        return true;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= ScoreMinimum && value <= ScoreMaximum;
}

std::optional<QStringList> ClassSubjectNames(const QString &className)
{
    static_assert(ScoreSubjectCount == SubjectCount);
    return ReadSubjectNames(className);
}

int RoundedAverage(qint64 sum, qint64 count)
{
    if (count <= 0)
        return 0;
    // Whole-number arithmetic: (sum / count) rounded, halves away from zero.
    const qint64 twice = 2 * sum;
    // Worked: sum 17 and count 4 give twice 34, and (34 + 4) / 8 = 4, so 4.25 becomes 4. Sum 18
    // and count 4 give (36 + 4) / 8 = 5, so 4.5 becomes 5.
    const qint64 rounded = twice >= 0 ? (twice + count) / (2 * count) : -((-twice + count) / (2 * count));
    return int(rounded);
}

bool ReadClassAverages(const QStringList &classes, int exam, QVector<ClassAverageRow> &rows)
{
    rows.clear();
    QStringList fields{QStringLiteral("所在班级")};
    for (int k = 1; k <= ScoreSubjectCount; ++k) {
        const QString column = ScoreColumn(exam, k);
        // The CASE gives NULL for a score of 0 or a missing score, and SUM and COUNT skip NULLs,
        // so a class with no score above 0 gets a count of 0 and an average of 0.
        fields.append(QStringLiteral("SUM(CASE WHEN %1 > 0 THEN %1 END)").arg(column));
        fields.append(QStringLiteral("COUNT(CASE WHEN %1 > 0 THEN 1 END)").arg(column));
    }
    RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT %1 FROM 学籍表 GROUP BY 所在班级").arg(fields.join(QStringLiteral(", "))));
    if (!rs)
        return false;
    QHash<QString, ClassAverageRow> byClass;
    for (rs.MoveToFirstRecord(); !rs.IsPastLastRecord(); rs.MoveToNextRecord()) {
        ClassAverageRow row;
        // Field 1 is the class; subject k, counted from 0, has its sum in field 2 + 2k and its
        // count in field 3 + 2k.
        row.className = rs.ReadText(1);
        for (int k = 0; k < ScoreSubjectCount; ++k) {
            row.averages[k] =
                RoundedAverage(rs.ReadField(2 + 2 * k).toLongLong(), rs.ReadField(3 + 2 * k).toLongLong());
            row.total += row.averages[k];
        }
        byClass.insert(row.className, row);
    }
    rs.CloseRecordSet();
    rows.reserve(classes.size());
    // Rows follow the order of `classes`. A listed class with no children gets all-zero averages
    // and a total of 0, and a class found only in the database is left out.
    for (const QString &name : classes) {
        ClassAverageRow row = byClass.value(name);
        row.className = name;
        rows.append(row);
    }
    return true;
}
