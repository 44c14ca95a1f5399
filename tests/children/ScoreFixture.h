#pragma once
// The children's fixture with the score pages installed and a school of
// three classes whose children hold scores.
#include "ChildFixture.h"
#include "children/AverageScoresPage.h"
#include "children/ScorePage.h"
#include "children/ScorePages.h"
#include "children/ScoreSheet.h"
#include "children/ScoreSheetGrid.h"

#include <QComboBox>
#include <QStringList>

struct ScoreFixture : ChildFixture
{
    ScoreFixture() { InstallScorePages(main.get()); }

    ScorePage *page() const { return TheScorePage(); }

    static QStringList Subjects(const QString &prefix)
    {
        QStringList names;
        for (int k = 1; k <= 10; ++k)
            names.append(prefix + QString::number(k));
        return names;
    }

    // Sets the scores of child `number` for subjects 1 .. n of `exam`
    // (a null value stores NULL).
    static void SetScores(qint64 number, int exam, const QVariantList &scores)
    {
        for (int k = 1; k <= scores.size(); ++k)
            Exec(QStringLiteral("UPDATE 学籍表 SET %1 = ? WHERE 学号 = ?").arg(ScoreColumn(exam, k)),
                 {scores.at(k - 1), number});
    }

    static QVariant StoredScore(qint64 number, int exam, int subject)
    {
        const RecordSet rs = SchoolDatabase().QueryRecordSet(
            QStringLiteral("SELECT %1 FROM 学籍表 WHERE 学号 = ?").arg(ScoreColumn(exam, subject)), {number});
        return rs.ReadField(1);
    }

    // Texts of column `column` of the score sheet below the header.
    QStringList SheetColumn(int column) const
    {
        QStringList texts;
        for (int r = 2; r <= page()->成绩源.SheetRowCount(); ++r)
            texts.append(page()->成绩源.GetCellText(r, column));
        return texts;
    }
};
