#pragma once
// The small tools of the menu "&C.常用工具" and the photo double-clicks:
// background music, the desktop's text editor and calculator, the enlarged
// photo and the About box.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// ---- Background music ----------------------------------------------------

// The file of a tune in `soundDirectory`: `baseName` with .mid, .wav or .mp3,
// tried in this order, names matched without regard to case; empty when
// none exists.
QString FindTuneFile(const QString &soundDirectory, const QString &baseName);

// What plays the music: every file in an endless loop, one at a time.
class MusicPlayback
{
public:
    virtual ~MusicPlayback() = default;
    virtual void Play(const QString &fileName) = 0;
    virtual void Stop() = 0;
};
// The player in use (the platform's media player unless replaced).
MusicPlayback &Music();
// Replaces the player (tests); null returns to the platform's player.
void SetMusicPlayback(std::unique_ptr<MusicPlayback> playback);

// Menu items "背景音乐一", "背景音乐二", "其它音乐" and "关闭音乐".
void MusicOneCommand();
void MusicTwoCommand();
void OtherMusicCommand();
void StopMusicCommand();

// ---- Text editor and calculator -------------------------------------------

// Programs tried, in order, for the two menu items.
const QStringList &TextEditorPrograms();
const QStringList &CalculatorPrograms();
// The full path of the first of `programs` found on the search path.
QString FindProgram(const QStringList &programs);
// Starts the first program found, without waiting and without arguments;
// shows `missingMessage` when none is installed or it cannot start.
[[nodiscard]] bool StartDesktopProgram(const QStringList &programs, const QString &missingMessage);

// Menu items "记事本" and "计算器".
void NotepadCommand();
void CalculatorCommand();

// ---- Photo zoom and About --------------------------------------------------

// Double-clicking `box` opens the enlarged photo. The child view page's
// 学生照片框 and the teacher view page's 教员照片 are watched.
void WatchPhotoDoubleClicks(QWidget *box);
// OnMainChildPhotoDoubleClicked and OnMainTeacherPhotoDoubleClicked.
void PhotoZoomCommand();
// "关于".
void AboutCommand();

// Makes the music items checkable and watches the photo boxes of the pages
// that exist; call after the pages are installed. A second call for the
// same window adds nothing.
void InstallToolCommands(QWidget *window);
