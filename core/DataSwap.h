#pragma once
// Replacing the files of a folder as one set: the data files in data/ (a
// restore, the first start, an initialisation) and the backups in backup/
// (a backup). The new files are made (and checked) in data.new/ beside
// data/; then they are moved into data/ one by one while the files they
// replace wait in data.old/, whose list of names marks the swap as under
// way (backup.new/ and backup.old/ for backup/). Removing that list completes the swap; only then is the
// replaced set dropped. A swap that fails is undone at once; one cut short
// by the end of the process is undone when the program next starts
// (FinishInterruptedSwap), so data/ always holds the old set or the new one.
// The list says for each file whether data/ held it before the swap, and
// marks each file the roll-back has put back, so a roll-back that is cut
// short in turn can run again from the top. Both folders are made 0700.
#include <QString>
#include <QStringList>
#include <functional>

QString DataFolder();                                         // "data"
QString StagingFolder(const QString &folder = DataFolder());  // "data.new"
QString ReplacedFolder(const QString &folder = DataFolder()); // "data.old"

// data.new/ emptied (made when missing); false when that fails, with the
// system's reason in `reason`.
[[nodiscard]] bool StartStaging(const QString &folder = DataFolder(), QString *reason = nullptr);
// Where the new copy of `file` ("data/006.xsk") is made, relative to the
// run directory: "data.new/006.xsk".
QString StagedFile(const QString &file);
// Drops data.new/ and whatever it holds.
void DiscardStaging(const QString &folder = DataFolder());

// A swap that could not be undone: the files not put back (or the list that
// could not be removed) and the system's reason.
struct SwapProblem
{
    QStringList files;
    QString reason;
};

// Moves the staged copies of `files` (all of one folder: "data/006.xsk",
// "data/001.xsk") into their folder as described above. On
// failure everything is put back (false); data.new/ is gone either way.
// When putting back fails in turn, data/ may hold a mixed set: the list and
// data.old/ stay for the next start and `unfinished` gets what is wrong.
[[nodiscard]] bool SwapInStagedFiles(const QStringList &files, SwapProblem *unfinished = nullptr);

// Start-up: a swap of `folder` that an ended process left under way is
// undone, and leftovers of a finished one are removed. False when the undo
// fails: the folder may then hold a mixed set, which must not be used; the
// list and data.old/ stay for the next start, and `problem` says what is
// wrong.
[[nodiscard]] bool FinishInterruptedSwap(SwapProblem *problem = nullptr, const QString &folder = DataFolder());

// What the user is told when a swap cannot be undone: the files, the
// system's reason, that nothing else was changed, and what to do.
QString UnfinishedSwapMessage(const SwapProblem &problem);

// For tests: called with the name of each step before it runs: of the swap
// "list", "out 006.xsk", "in 006.xsk", "commit"; of the roll-back
// "back 006.xsk" (the file put back), "mark 006.xsk" (the list updated) and
// "drop" (the list and the folders removed). Fail makes the step fail; Stop
// leaves everything where it is, as if the process had ended there.
enum class SwapStepAnswer { Go, Fail, Stop };
using SwapStepProbe = std::function<SwapStepAnswer(const QString &step)>;
void SetSwapStepProbe(SwapStepProbe probe);
// Asks the probe about a step of the caller's own (the staging writes);
// Go when no probe is set.
SwapStepAnswer AskSwapStepProbe(const QString &step);
