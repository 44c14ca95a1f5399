/*
 * Implements the tool menu commands. The music commands check one of three menu actions by object
 * name, look up a tune in the run directory's Sound folder and hand it to one process-wide player.
 * Music() creates that player on first use and SetMusicPlayback can replace it. The editor and
 * calculator commands start, detached, the first program of a fixed list found on the search path.
 * Each photo box gets a child event filter that turns a double click into PhotoZoomCommand, which
 * shows the current page's photo modally. InstallToolCommands finds its targets with findChild, so
 * it only works once the pages exist.
 */
#include "Tools.h"

#include "AboutWindow.h"
#include "core/MainFrame.h"
#include "core/RunDirectory.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/PhotoZoomWindow.h"
#include "widgets/PrintPages.h"

#include <QAction>
#include <QAudioOutput>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>

namespace {

// The platform's media player, made on first use: it plays MIDI, WAV and
// MP3 alike.
class MediaPlayback : public MusicPlayback
{
public:
    // The player and its audio output are created together on the first call and reused after
    // that. setAudioOutput links them once.
    void Play(const QString &fileName) override
    {
        if (!m_player) {
            m_player = std::make_unique<QMediaPlayer>();
            m_output = std::make_unique<QAudioOutput>();
            m_player->setAudioOutput(m_output.get());
        }
        // The tune already playing is cut off first. The loop count is set again on every call, so
        // each file repeats without end.
        m_player->stop();
        m_player->setLoops(QMediaPlayer::Infinite);
        m_player->setSource(QUrl::fromLocalFile(fileName));
        m_player->play();
    }
    void Stop() override
    {
        // Before the first Play there is no player yet, so there is nothing to stop.
        if (m_player)
            m_player->stop();
    }

private:
    // Declared before m_player. Members are destroyed in reverse order, so the player, which uses
    // this output, goes first.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

// Function-local static holding the single player. It stays empty until Music() fills it, and
// SetMusicPlayback may replace or empty it.
std::unique_ptr<MusicPlayback> &PlaybackHolder()
{
    static std::unique_ptr<MusicPlayback> playback;
    return playback;
}

// Object names of the three music actions. Position i here is the index that CheckMusicItem takes.
const char *const MusicItems[3] = {"背景音乐一", "背景音乐二", "其它音乐"};

// Checks music item `index` (0 .. 2) and unchecks the others; -1 unchecks all.
void CheckMusicItem(int index)
{
    // With no main frame widget there are no actions to set, so the call does nothing.
    QWidget *main = MainFrameWidget();
    if (!main)
        return;
    for (int i = 0; i < 3; ++i) {
        // A missing action is skipped. setCheckable is set here as well, so the check mark shows
        // even without InstallToolCommands.
        if (QAction *item = main->findChild<QAction *>(QString::fromUtf8(MusicItems[i]))) {
            item->setCheckable(true);
            item->setChecked(i == index);
        }
    }
}

// Takes index 0 or 1. The menu item is checked before the file is looked up, so it stays checked
// while the missing-file message is shown.
void PlayTune(int index, const QString &baseName)
{
    CheckMusicItem(index);
    const QString file = FindTuneFile(RunPath(QStringLiteral("Sound")), baseName);
    if (file.isEmpty()) {
        ShowMessage(QStringLiteral("找不到背景音乐文件“") + baseName + QStringLiteral("”或该文件已损坏！"));
        return;
    }
    // The current tune is stopped only once a file has been found; a missing file leaves it
    // playing.
    Music().Stop();
    Music().Play(file);
}

// Opens the enlarged photo on a double click of a watched photo box.
class PhotoDoubleClickWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true consumes the double click so the box never sees it. Every other event
        // goes to the base filter.
        if (event->type() == QEvent::MouseButtonDblClick) {
            PhotoZoomCommand();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString FindTuneFile(const QString &soundDirectory, const QString &baseName)
{
    const QDir dir(soundDirectory);
    const QStringList files = dir.entryList(QDir::Files);
    // Extensions form the outer loop and files the inner one. If "music1.WAV" and "Music1.mp3"
    // both exist for base "Music1", the .wav file wins, and the path keeps the file's own
    // spelling.
    for (const char *extension : {".mid", ".wav", ".mp3"}) {
        const QString wanted = baseName + QLatin1String(extension);
        for (const QString &file : files) {
            if (file.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
        }
    }
    // Also empty when the directory does not exist, since entryList then returns no names.
    return {};
}

MusicPlayback &Music()
{
    std::unique_ptr<MusicPlayback> &playback = PlaybackHolder();
    // The platform player is built only when nothing has been set.
    if (!playback)
        playback = std::make_unique<MediaPlayback>();
    return *playback;
}

void SetMusicPlayback(std::unique_ptr<MusicPlayback> playback)
{
    // Passing null empties the holder, so the next Music() builds a new platform player.
    PlaybackHolder() = std::move(playback);
}

void MusicOneCommand()
{
    PlayTune(0, QStringLiteral("Music1"));
}

void MusicTwoCommand()
{
    PlayTune(1, QStringLiteral("Music2"));
}

void OtherMusicCommand()
{
    QFileDialog dialog(MainFrameWidget());
    dialog.setObjectName(QStringLiteral("通用对话框1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("背景音乐(*.mp3 *.mid *.wav)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // If the dialog is cancelled, the music keeps playing and the check marks stay as they were.
    if (ExecModal(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    Music().Stop();
    // "其它音乐" is checked only after a file has actually been chosen.
    CheckMusicItem(2);
    Music().Play(files.first());
}

void StopMusicCommand()
{
    CheckMusicItem(-1);
    Music().Stop();
}

const QStringList &TextEditorPrograms()
{
    // Tried in this order; the first one found on the search path is the one started.
    static const QStringList programs{QStringLiteral("gnome-text-editor"),
                                      QStringLiteral("gedit"),
                                      QStringLiteral("mousepad"),
                                      QStringLiteral("pluma"),
                                      QStringLiteral("xed"),
                                      QStringLiteral("kate"),
                                      QStringLiteral("kwrite"),
                                      QStringLiteral("featherpad"),
                                      QStringLiteral("leafpad")};
    return programs;
}

const QStringList &CalculatorPrograms()
{
    static const QStringList programs{
        QStringLiteral("gnome-calculator"), QStringLiteral("galculator"),    QStringLiteral("kcalc"),
        QStringLiteral("mate-calc"),        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    return programs;
}

QString FindProgram(const QStringList &programs)
{
    for (const QString &program : programs) {
        // findExecutable searches PATH and returns an empty string when the name is not found.
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool StartDesktopProgram(const QStringList &programs, const QString &missingMessage)
{
    // A fixed program from the list, started directly (no shell, no arguments).
    const QString path = FindProgram(programs);
    // A program that is found but fails to start gets the same message as one that is missing.
    if (!path.isEmpty() && QProcess::startDetached(path, {}))
        return true;
    ShowMessage(missingMessage, QStringLiteral("提示"), MessageIcon::Information);
    return false;
}

void NotepadCommand()
{
    (void)StartDesktopProgram(TextEditorPrograms(), // a missing program is reported inside
                              QStringLiteral("  没有找到可以使用的文本编辑器（记事本）程序！  "));
}

void CalculatorCommand()
{
    // A missing program is reported inside.
    (void)StartDesktopProgram(CalculatorPrograms(), QStringLiteral("  没有找到可以使用的计算器程序！  "));
}

void WatchPhotoDoubleClicks(QWidget *box)
{
    // Stops on a null box, and on a box that already has a watcher as a direct child, so repeated
    // calls install only one filter.
    if (!box || box->findChild<PhotoDoubleClickWatcher *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The watcher is a child of the box, so it is destroyed with the box. The check above looks
    // for exactly this child.
    box->installEventFilter(new PhotoDoubleClickWatcher(box));
}

void PhotoZoomCommand()
{
    MainFrame *frame = TheMainFrame();
    if (!frame)
        return;
    QWidget *main = frame->FrameWidget();
    QByteArray photo;
    const int page = frame->CurrentPage();
    // On any other page the photo stays empty, and the zoom window is still shown with it.
    if (page == MainPage::ChildView || page == MainPage::TeacherView) {
        const QString box = page == MainPage::ChildView ? QStringLiteral("学生照片框") : QStringLiteral("教员照片");
        photo = PhotoOfBox(main->findChild<QWidget *>(box));
    }
    PhotoZoomWindow window(photo, main);
    ExecModal(&window);
}

void AboutCommand()
{
    AboutWindow window(MainFrameWidget());
    ExecModal(&window);
}

void InstallToolCommands(QWidget *window)
{
    // Covers all three music names; "关闭音乐" is not made checkable.
    for (const char *name : MusicItems) {
        if (QAction *item = window->findChild<QAction *>(QString::fromUtf8(name)))
            item->setCheckable(true);
    }
    WatchPhotoDoubleClicks(window->findChild<QWidget *>(QStringLiteral("学生照片框")));
    WatchPhotoDoubleClicks(window->findChild<QWidget *>(QStringLiteral("教员照片")));
}
