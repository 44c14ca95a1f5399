#include "TestRegistry.h"
#include "TestSupport.h"

#include "core/DataSwap.h"
#include "core/RunDirectory.h"
#include "platform/FileCalls.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <cerrno>

namespace {

// Two files data/ holds before the swap and one it does not.
const QStringList Names{QStringLiteral("006.xsk"), QStringLiteral("001.xsk"), QStringLiteral("datsj.edb")};
const QStringList Files{QStringLiteral("data/006.xsk"), QStringLiteral("data/001.xsk"),
                        QStringLiteral("data/datsj.edb")};

QMap<QString, QByteArray> OldSet()
{
    return {{QStringLiteral("006.xsk"), "old 6"}, {QStringLiteral("001.xsk"), "old 1"}};
}
QMap<QString, QByteArray> NewSet()
{
    return {{QStringLiteral("006.xsk"), "new 6"},
            {QStringLiteral("001.xsk"), "new 1"},
            {QStringLiteral("datsj.edb"), "new store"}};
}

void Write(const QString &relative, const QByteArray &bytes)
{
    QFile file(RunPath(relative));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qWarning("could not write %s", qPrintable(relative));
}

// What data/ holds, by name.
QMap<QString, QByteArray> DataSet()
{
    QMap<QString, QByteArray> set;
    QDirIterator it(RunPath(QStringLiteral("data")), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        QFile file(it.next());
        set.insert(QFileInfo(file).fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return set;
}

// The old set in data/, the new one staged.
bool PrepareSwap()
{
    const QMap<QString, QByteArray> old = OldSet();
    for (auto it = old.cbegin(); it != old.cend(); ++it)
        Write(QStringLiteral("data/") + it.key(), it.value());
    if (!StartStaging())
        return false;
    const QMap<QString, QByteArray> staged = NewSet();
    for (auto it = staged.cbegin(); it != staged.cend(); ++it)
        Write(StagedFile(QStringLiteral("data/") + it.key()), it.value());
    return true;
}

// A swap cut short by the end of the process after the new copy of the
// second file went in: data/ holds a mixed set until a roll-back.
bool PrepareSwapCutShort()
{
    if (!PrepareSwap())
        return false;
    SetSwapStepProbe([](const QString &s) {
        return s == QLatin1String("out datsj.edb") ? SwapStepAnswer::Stop : SwapStepAnswer::Go;
    });
    const bool swapped = SwapInStagedFiles(Files);
    SetSwapStepProbe({});
    return !swapped && DataSet() != OldSet();
}

// A probe that stops (the process ends) or fails at `step`, and records
// the steps asked.
SwapStepProbe EndAt(const QString &step, SwapStepAnswer answer, QStringList *asked)
{
    return [step, answer, asked](const QString &s) {
        asked->append(s);
        return s == step ? answer : SwapStepAnswer::Go;
    };
}

QStringList SwapSteps()
{
    QStringList steps{QStringLiteral("list")};
    for (const QString &name : Names)
        steps << QStringLiteral("out ") + name << QStringLiteral("in ") + name;
    return steps << QStringLiteral("commit");
}

QStringList RollBackSteps()
{
    QStringList steps;
    for (const QString &name : Names)
        steps << QStringLiteral("back ") + name << QStringLiteral("mark ") + name;
    return steps << QStringLiteral("drop");
}

} // namespace

// Replacing the data files as one set: a swap cut short at any step, by a
// failure or by the end of the process, and then its roll-back cut short
// at any step too, ends with the whole old set in data/ after the next
// start, never with a mix and never with a file lost.
class DataSwapTest : public QObject
{
    Q_OBJECT

private slots:
    void swapPutsInTheNewSet()
    {
        TempRunDirectory run;
        QVERIFY(PrepareSwap());
        QVERIFY(SwapInStagedFiles(Files));
        QCOMPARE(DataSet(), NewSet());
        QVERIFY(!QFileInfo::exists(run.file(StagingFolder())));
        QVERIFY(!QFileInfo::exists(run.file(ReplacedFolder())));
    }

    void cutShortTwice_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("fails"); // else the process ends there
        QTest::addColumn<QString>("rollBackStep");
        // clang-format off
        for (const QString &step : SwapSteps()) {
            for (const bool fails : {false, true}) {
                // A failure rolls back at once; the process may end during that roll-back.
                for (const QString &second : QStringList{QString()} + RollBackSteps())
                    QTest::addRow("%s %s, then %s", qPrintable(step), fails ? "fails" : "ends the process", second.isEmpty() ? "nothing else" : qPrintable(second + QStringLiteral(" ends the process"))) << step << fails << second;
            }
        }
        // clang-format on
    }
    void cutShortTwice()
    {
        QFETCH(QString, step);
        QFETCH(bool, fails);
        QFETCH(QString, rollBackStep);
        TempRunDirectory run;
        QVERIFY(PrepareSwap());
        QStringList asked;
        SetSwapStepProbe([&](const QString &s) {
            asked.append(s);
            if (s == step)
                return fails ? SwapStepAnswer::Fail : SwapStepAnswer::Stop;
            return fails && s == rollBackStep ? SwapStepAnswer::Stop : SwapStepAnswer::Go;
        });
        QVERIFY(!SwapInStagedFiles(Files));
        QVERIFY2(asked.contains(step), qPrintable(asked.join(u',')));
        if (!fails) {
            // The next start: its roll-back ends at `rollBackStep`.
            asked.clear();
            SetSwapStepProbe(EndAt(rollBackStep, SwapStepAnswer::Stop, &asked));
            (void)FinishInterruptedSwap(); // cut short in turn
        }
        SetSwapStepProbe({});
        QVERIFY2(rollBackStep.isEmpty() || step == QLatin1String("list") || asked.contains(rollBackStep),
                 qPrintable(asked.join(u',')));
        // The start after that.
        QVERIFY(FinishInterruptedSwap());
        QCOMPARE(DataSet(), OldSet());
        QVERIFY(!QFileInfo::exists(run.file(StagingFolder())));
        QVERIFY(!QFileInfo::exists(run.file(ReplacedFolder())));
        // And a swap then goes through.
        QVERIFY(PrepareSwap());
        QVERIFY(SwapInStagedFiles(Files));
        QCOMPARE(DataSet(), NewSet());
    }

    // The start-up's roll-back with a real file call failing at each of its
    // steps (a rename, a removal, a write, a sync of a file or a folder):
    // it says which files are not back and why, leaves the list and the
    // old copies for the next start, which then puts the whole old set
    // back. It never reports a mixed set as undone.
    void rollBackWithAFailingFileCall_data()
    {
        QTest::addColumn<int>("failing"); // the number of the file call that fails, from 0
        // The calls of one roll-back, counted on a dry run.
        TempRunDirectory run;
        if (!PrepareSwapCutShort())
            return;
        QStringList calls;
        SetFileFault([&calls](FileCall call, const QString &path) {
            calls.append(QStringLiteral("%1 %2").arg(int(call)).arg(QFileInfo(path).fileName()));
            return 0;
        });
        const bool undone = FinishInterruptedSwap();
        SetFileFault({});
        if (!undone)
            return;
        for (int i = 0; i < calls.size(); ++i)
            QTest::addRow("call %d (%s)", i, qPrintable(calls.at(i))) << i;
    }
    void rollBackWithAFailingFileCall()
    {
        QFETCH(int, failing);
        TempRunDirectory run;
        QVERIFY(PrepareSwapCutShort());
        int call = 0;
        SetFileFault([&call, failing](FileCall, const QString &) { return call++ == failing ? EIO : 0; });
        SwapProblem problem;
        const bool undone = FinishInterruptedSwap(&problem);
        SetFileFault({});
        if (undone) {
            // Only a failure after every file is back and the list is gone
            // may pass: the folder sync of data.old/ at the very end.
            QCOMPARE(DataSet(), OldSet());
            return;
        }
        QVERIFY(!problem.files.isEmpty());
        QCOMPARE(problem.reason, SystemErrorText(EIO));
        QVERIFY(QFileInfo::exists(run.file(ReplacedFolder() + QStringLiteral("/swap.list"))));
        const QString message = UnfinishedSwapMessage(problem);
        for (const QString &file : problem.files)
            QVERIFY(message.contains(QDir::toNativeSeparators(file)));
        QVERIFY(message.contains(SystemErrorText(EIO)));
        // The next start, with the disk mended.
        QVERIFY(FinishInterruptedSwap());
        QCOMPARE(DataSet(), OldSet());
        QVERIFY(!QFileInfo::exists(run.file(ReplacedFolder())));
    }

    // While a swap is under way both folders are its user's alone.
    void foldersArePrivateDuringTheSwap()
    {
        TempRunDirectory run;
        QVERIFY(PrepareSwap());
        QList<QFile::Permissions> modes;
        SetSwapStepProbe([&](const QString &s) {
            if (s == QLatin1String("in 006.xsk"))
                modes << QFile::permissions(run.file(StagingFolder()))
                      << QFile::permissions(run.file(ReplacedFolder()));
            return SwapStepAnswer::Go;
        });
        QVERIFY(SwapInStagedFiles(Files));
        SetSwapStepProbe({});
        const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
            | QFile::WriteUser | QFile::ExeUser;
        QCOMPARE(modes, (QList<QFile::Permissions>{ownerOnly, ownerOnly}));
    }

    // A list without the marks of whether an old copy existed: whatever
    // data.old/ holds goes back, and no file in data/ is removed on a guess.
    void listWithNamesOnlyRemovesNothing()
    {
        TempRunDirectory run;
        QVERIFY(QDir().mkpath(run.file(ReplacedFolder())));
        Write(QStringLiteral("data/006.xsk"), "new 6");
        Write(QStringLiteral("data/001.xsk"), "old 1");
        Write(ReplacedFolder() + QStringLiteral("/006.xsk"), "old 6");
        Write(ReplacedFolder() + QStringLiteral("/swap.list"), "006.xsk\n001.xsk\n");
        QVERIFY(FinishInterruptedSwap());
        QCOMPARE(DataSet(), OldSet());
        QVERIFY(!QFileInfo::exists(run.file(ReplacedFolder())));
    }
};

KG_TEST(DataSwapTest)
#include "DataSwapTest.moc"
