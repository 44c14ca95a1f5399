// Background music, the desktop programs, the enlarged photo and the About box.
#include "school/Tools.h"
#include "common/TestRegistry.h"
#include "common/TestSupport.h"
#include "common/TryWait.h"
#include "core/AppState.h"
#include "core/RunDirectory.h"
#include "platform/ui/ModalRunner.h"
#include "school/AboutWindow.h"
#include "widgets/PhotoZoomWindow.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what would be played.
struct PlaybackLog
{
    QStringList events;
};

// Stands in for the real playback through SetMusicPlayback; it records only the bare file name, so
// expected events do not depend on where the run directory is.
class RecordingPlayback : public MusicPlayback
{
public:
    explicit RecordingPlayback(PlaybackLog *log) : m_log(log) {}
    void Play(const QString &fileName) override
    {
        m_log->events.append(QStringLiteral("play ") + QFileInfo(fileName).fileName());
    }
    void Stop() override { m_log->events.append(QStringLiteral("stop")); }

private:
    PlaybackLog *m_log;
};

// Makes parent folders as needed and writes a one-byte file; the tests only need the file to
// exist.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

// A main frame with the three music items of the main window's menu.
struct MusicFixture : FrameFixture
{
    MusicFixture()
        : FrameFixture(
            "music fixture", [] { return true; }, [](MainFrame *) {})
    {
        // Adds the three actions by object name, owned by the main frame; MusicChecks finds them
        // by the same names, in the same order.
        for (const char *name : {"背景音乐一", "背景音乐二", "其它音乐"}) {
            auto *item = new QAction(main.get());
            item->setObjectName(QString::fromUtf8(name));
            main->addAction(item);
        }
    }
};

QList<bool> MusicChecks(QWidget *main)
{
    QList<bool> checks;
    for (const char *name : {"背景音乐一", "背景音乐二", "其它音乐"})
        checks.append(main->findChild<QAction *>(QString::fromUtf8(name))->isChecked());
    return checks;
}

} // namespace

class ToolsTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after every test function, so a modal handler or recording playback set by
    // one test never answers or records for the next.
    void cleanup()
    {
        SetModalHandler({});
        SetMusicPlayback(nullptr);
    }

    void tuneFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found");
        // Only the first row mixes MIDI with other kinds, and MIDI wins; in the last row neither
        // Music10 nor the .ogg file counts as Music1's tune, so the result is empty.
        QTest::newRow("MIDI first") << QStringList{"Music1.mp3", "Music1.mid", "Music1.wav"} << "Music1.mid";
        QTest::newRow("only MP3") << QStringList{"Music1.mp3", "Music2.mid"} << "Music1.mp3";
        QTest::newRow("case ignored") << QStringList{"MUSIC1.WAV"} << "MUSIC1.WAV";
        QTest::newRow("none") << QStringList{"Music2.mid", "Music1.ogg", "Music10.mid"} << "";
    }
    void tuneFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString &f : files)
            Touch(dir.filePath(f));
        const QString file = FindTuneFile(dir.path(), QStringLiteral("Music1"));
        QCOMPARE(QFileInfo(file).fileName(), found);
        if (!found.isEmpty())
            QCOMPARE(QFileInfo(file).path(), dir.path());
    }

    void musicMenu()
    {
        MusicFixture f;
        InstallToolCommands(f.main.get());
        PlaybackLog log;
        SetMusicPlayback(std::make_unique<RecordingPlayback>(&log));
        Touch(RunPath(QStringLiteral("Sound/Music1.mp3")));

        // Starting a tune stops any playing one first.
        MusicOneCommand();
        QCOMPARE(log.events, (QStringList{"stop", "play Music1.mp3"}));
        QCOMPARE(MusicChecks(f.main.get()), (QList<bool>{true, false, false}));

        // Tune two is missing: the message, the marks as set, the music goes on.
        log.events.clear();
        // The marks move to item two even though its file is missing, and no stop is recorded, so
        // the first tune is not interrupted.
        MusicTwoCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("找不到背景音乐文件“Music2”或该文件已损坏！"));
        QCOMPARE(f.messages.shown().last().title, QString());
        QCOMPARE(f.messages.shown().last().icon, MessageIcon::None);
        QVERIFY(log.events.isEmpty());
        QCOMPARE(MusicChecks(f.main.get()), (QList<bool>{false, true, false}));

        // Another file: cancelled changes nothing, chosen plays.
        SetModalHandler([](QDialog *) { return int(QDialog::Rejected); });
        OtherMusicCommand();
        QVERIFY(log.events.isEmpty());
        QCOMPARE(MusicChecks(f.main.get()), (QList<bool>{false, true, false}));
        const QString picked = RunPath(QStringLiteral("Sound/歌.MP3"));
        Touch(picked);
        // The handler selects the picked file in the file dialog and accepts it; the upper-case
        // extension checks that case does not matter here either.
        SetModalHandler([&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            if (!files)
                return int(QDialog::Rejected);
            files->setDirectory(QFileInfo(picked).path());
            files->selectFile(picked);
            return int(QDialog::Accepted);
        });
        OtherMusicCommand();
        QCOMPARE(log.events, (QStringList{"stop", "play 歌.MP3"}));
        QCOMPARE(MusicChecks(f.main.get()), (QList<bool>{false, false, true}));

        log.events.clear();
        // Stopping records one stop and clears all three marks.
        StopMusicCommand();
        QCOMPARE(log.events, QStringList{"stop"});
        QCOMPARE(MusicChecks(f.main.get()), (QList<bool>{false, false, false}));
    }

    void desktopPrograms()
    {
        MessageRecorder messages;
        QTemporaryDir dir;
        const QByteArray oldPath = qgetenv("PATH");
        const QString marker = dir.filePath("started");
        const QString program = dir.filePath("mousepad");
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The script writes its argument count into the marker file, which is how the test
            // learns that the editor was started and with how many arguments.
            script.write("#!/bin/sh\necho \"$#\" > '" + marker.toUtf8() + "'\n");
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH holds only the temporary folder, so the fake mousepad is the only program
        // FindProgram can find and no calculator exists.
        qputenv("PATH", QFile::encodeName(dir.path()));
        QCOMPARE(FindProgram(TextEditorPrograms()), program);
        QVERIFY(FindProgram(CalculatorPrograms()).isEmpty());
        NotepadCommand();
        // The editor starts with no argument.
        const auto written = [&] {
            QFile file(marker);
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        };
        KG_TRY_COMPARE(written(), QByteArray("0")); // a program start on a busy machine
        CalculatorCommand();
        // PATH is put back before the message check.
        qputenv("PATH", oldPath);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("  没有找到可以使用的计算器程序！  ")});
    }

    void fitZoomedPhoto_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("box");
        // Worked example: 800x400 scaled by 0.5 fits the width as 400x200, and (475-200)/2 = 137.5
        // gives a top of 137. In the portrait row, 475/900 gives a width of 158 and a left of
        // (400-158)/2 = 121. In the narrow row, 200/300 gives a height of 266.7, shown as 267,
        // with a top of (475-267)/2 = 104.
        QTest::newRow("landscape twice as wide") << QSize(800, 400) << QSize(400, 475) << QRect(0, 137, 400, 200);
        QTest::newRow("portrait taller than the window")
            << QSize(300, 900) << QSize(400, 475) << QRect(121, 0, 158, 475);
        QTest::newRow("portrait in a narrow window") << QSize(300, 400) << QSize(200, 475) << QRect(0, 104, 200, 267);
        QTest::newRow("landscape in a low window") << QSize(1000, 500) << QSize(600, 200) << QRect(100, 0, 400, 200);
        // A picture with no size fits into a null rectangle.
        QTest::newRow("no picture") << QSize(0, 0) << QSize(400, 475) << QRect();
    }
    void fitZoomedPhoto()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, client);
        QFETCH(QRect, box);
        QCOMPARE(FitZoomedPhoto(picture, client), box);
    }

    void about()
    {
        QString title;
        QString text;
        SetModalHandler([&](QDialog *dialog) {
            title = dialog->windowTitle();
            // The title is recorded for any dialog, the label text only for an AboutWindow.
            if (auto *about = qobject_cast<AboutWindow *>(dialog))
                text = about->关于标签->text();
            return int(QDialog::Accepted);
        });
        AboutCommand();
        QCOMPARE(title, QStringLiteral("关于"));
        QVERIFY(text.startsWith(QStringLiteral("财务校务管理系统")));
    }
};

KG_TEST(ToolsTest)
#include "ToolsTest.moc"
