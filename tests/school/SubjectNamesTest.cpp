/*
 * Drives the subject-names window the way a user does, checking the names of the ten subject boxes
 * that it loads, saves and reloads, for one class or for every class at once. Each test builds a
 * SchoolSettingsFixture and adds classes and stored names directly. It then either opens the
 * window through the settings window's button, where a ModalScript drives the modal dialog, or
 * builds the window itself and calls OnSubjectNamesCreated before use. Changes made behind the
 * window's back reach it only through DeliverChanges. Every message box lands in the fixture's
 * boxes recorder, which the tests read for texts, titles and buttons and which answers queued
 * questions.
 */
#include "SchoolSettingsFixture.h"
#include "common/TestRegistry.h"

#include "school/SchoolSettingsWindow.h"
#include "school/SubjectNamesWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Ten names, one for each box in box order; TypeAll writes them, and the all-classes and overwrite
// checks compare whole stored lists against them.
const QStringList TenSubjects{"语文", "数学", "英语", "音乐", "美术", "体育", "科学", "健康", "社会", "手工"};

// Reads the boxes in the order of 科目编辑框, so an untouched window compares equal to QStringList(10,
// QString()) and mid(0, 3) looks at the first three subjects only.
QStringList Boxes(const SubjectNamesWindow &w)
{
    QStringList texts;
    for (const QLineEdit *edit : w.科目编辑框)
        texts.append(edit->text());
    return texts;
}

void TypeAll(SubjectNamesWindow &w, const QStringList &names)
{
    // Always fills exactly ten boxes; names.value(i) yields an empty string past the end of a
    // shorter list, so such a call also clears the remaining boxes.
    for (int i = 0; i < 10; ++i)
        TypeText(w.科目编辑框[size_t(i)], names.value(i));
}

// Opens the subject names from the settings window's button and runs `drive`
// on the window; returns whether a subject-names window was opened.
bool OpenFromSettings(SchoolSettingsFixture &f, const std::function<void(SubjectNamesWindow &)> &drive)
{
    SchoolSettingsWindow settings(f.main.get());
    settings.show();
    bool opened = false;
    // Runs while the settings window's click is inside its modal call; a dialog of any other type
    // gets 0 back at once without being driven, which leaves opened false.
    ModalScript script([&](QDialog *dialog) {
        auto *window = qobject_cast<SubjectNamesWindow *>(dialog);
        if (!window)
            return 0;
        opened = true;
        window->show();
        drive(*window);
        // The window is closed through its own quit button after drive, so any save that drive
        // made has already happened, and the script hands back the window's own result.
        QTest::mouseClick(window->退出按钮, Qt::LeftButton);
        return window->result();
    });
    // Returns only after the modal window has been closed, which is why opened can be read
    // straight after.
    QTest::mouseClick(settings.课程设置按钮, Qt::LeftButton);
    return opened;
}

} // namespace

// Subject names of one class or of every class.
class SubjectNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void oneClass()
    {
        SchoolSettingsFixture f;
        // Classes are added in this order, so the combo starts on the first one, whose names are
        // all empty.
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        // Only two names are stored; the other eight boxes of that class load empty, as the third
        // box shows below.
        QVERIFY(SaveSubjectNames(QStringLiteral("中班1班"), {"歌曲", "舞蹈"}));
        const bool opened = OpenFromSettings(f, [&](SubjectNamesWindow &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("设置修改科目名称"));
            QCOMPARE(w.height(), 235);
            QCOMPARE(w.科目班级名组合框->currentText(), QStringLiteral("小班1班"));
            QCOMPARE(w.标签1->text(), QStringLiteral("设置修改小班1班的课程科目"));
            QVERIFY(!w.选择框1->isChecked());
            QVERIFY(w.科目班级名组合框->isEnabled());
            QCOMPARE(Boxes(w), QStringList(10, QString()));

            // Choosing the second class loads its names.
            w.科目班级名组合框->setFocus();
            // One step down from the first class selects the second, and the selection alone loads
            // its stored names and retitles the label.
            QTest::keyClick(w.科目班级名组合框, Qt::Key_Down);
            QCOMPARE(w.标签1->text(), QStringLiteral("设置修改中班1班的课程科目"));
            QCOMPARE(Boxes(w).mid(0, 3), QStringList({"歌曲", "舞蹈", ""}));

            // Names are stored as typed, blanks and empty names included.
            QStringList typed = TenSubjects;
            // A leading space and an empty tenth name check that save writes each box exactly as
            // it reads, without trimming or dropping blanks.
            typed[1] = QStringLiteral(" 数学");
            typed[9] = QString();
            TypeAll(w, typed);
            QTest::mouseClick(w.保存按钮, Qt::LeftButton);
            QCOMPARE(f.boxes.lastText(), QStringLiteral("中班1班的课程科目数据已保存！"));
            // The saved message has an empty title.
            QCOMPARE(f.boxes.shown().last().title, QString());
            QCOMPARE(ReadSubjectNames(QStringLiteral("中班1班")).value_or(QStringList{QStringLiteral("(failed)")}),
                     typed);
            // The save touched only the class in the combo; the first class still holds ten empty
            // names.
            QCOMPARE(ReadSubjectNames(QStringLiteral("小班1班")).value_or(QStringList{QStringLiteral("(failed)")}),
                     QStringList(10, QString()));
            QVERIFY(w.isVisible()); // the window stays open
        });
        QVERIFY(opened);
    }

    void allClasses()
    {
        SchoolSettingsFixture f;
        for (const char *name : {"小班1班", "中班1班", "大班1班"})
            AddClass(QString::fromUtf8(name), QStringLiteral("师"), QStringLiteral("通用"));
        // Stored names for the last class, expected to be replaced by the all-classes save below.
        QVERIFY(SaveSubjectNames(QStringLiteral("大班1班"), {"旧", "旧"}));
        OpenFromSettings(f, [&](SubjectNamesWindow &w) {
            // Ticking 选择框1 disables the combo, so the save no longer targets a single class.
            QTest::mouseClick(w.选择框1, Qt::LeftButton);
            QVERIFY(w.选择框1->isChecked());
            QVERIFY(!w.科目班级名组合框->isEnabled());
            QCOMPARE(w.标签1->text(), QStringLiteral("设置修改本校所有班级的课程科目"));
            TypeAll(w, TenSubjects);
            QTest::mouseClick(w.保存按钮, Qt::LeftButton);
            QCOMPARE(f.boxes.lastText(), QStringLiteral("当前的课程科目已保存到本校所有班级中！"));
            // Every class, the one with old names included, now holds the same ten names.
            for (const char *name : {"小班1班", "中班1班", "大班1班"})
                QCOMPARE(ReadSubjectNames(QString::fromUtf8(name)).value_or(QStringList{QStringLiteral("(failed)")}),
                         TenSubjects);

            // Unticking keeps the boxes; choosing a class reloads them.
            TypeText(w.科目编辑框[0], QStringLiteral("唱歌"));
            // Unticking re-enables the combo and points the label back at its current class, but
            // leaves 唱歌 in the first box instead of reloading.
            QTest::mouseClick(w.选择框1, Qt::LeftButton);
            QVERIFY(w.科目班级名组合框->isEnabled());
            QCOMPARE(w.标签1->text(), QStringLiteral("设置修改小班1班的课程科目"));
            QCOMPARE(w.科目编辑框[0]->text(), QStringLiteral("唱歌"));
            // Moving to the second class is a real change of class, so its stored names, now the
            // ten shared ones, replace the boxes.
            QTest::keyClick(w.科目班级名组合框, Qt::Key_Down);
            QCOMPARE(Boxes(w), TenSubjects);
        });
    }

    // Choosing the class already shown keeps what was typed in the boxes.
    void choosingShownClassKeepsTyping()
    {
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        QVERIFY(SaveSubjectNames(QStringLiteral("小班1班"), {"语文", "数学"}));
        SubjectNamesWindow w;
        // With at least one class present, OnSubjectNamesCreated is expected to report
        // ReadResult::Rows.
        QCOMPARE(w.OnSubjectNamesCreated(), ReadResult::Rows);
        w.show();
        TypeText(w.科目编辑框[0], QStringLiteral("唱歌"));
        // Index 0 is the class already shown, so no reload happens: the typed first box stays and
        // the untouched second box keeps its stored name.
        ChooseComboItem(w.科目班级名组合框, 0);
        QCOMPARE(w.科目班级名组合框->currentText(), QStringLiteral("小班1班"));
        QCOMPARE(Boxes(w).mid(0, 3), QStringList({"唱歌", "数学", ""}));
        // Choosing the shown class raises no message box.
        QCOMPARE(f.boxes.texts(), QStringList());
    }

    // Another window changes the names of the class shown: the boxes not
    // touched take the stored names at once, typed ones stay; a save writes
    // only what was typed, and asks first where the same name was changed
    // elsewhere, naming the box by its caption; 否 to the only change saves
    // nothing and says so.
    void namesChangedElsewhere_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("after");
        // Each row gives the answer to the overwrite question, the first three names expected in
        // store afterwards, and the second message expected after the question.
        QTest::newRow("typed name overwrites")
            << true << QStringList{"唱歌", "美术", "音乐"} << QStringLiteral("小班1班的课程科目数据已保存！");
        QTest::newRow("other window's name kept")
            << false << QStringList{"舞蹈", "美术", "音乐"} << QStringLiteral("没有要保存的修改！");
    }
    void namesChangedElsewhere()
    {
        QFETCH(bool, overwrite);
        QFETCH(QStringList, stored);
        QFETCH(QString, after);
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        QVERIFY(SaveSubjectNames(QStringLiteral("小班1班"), {"语文", "数学", "音乐"}));
        SubjectNamesWindow w;
        QCOMPARE(w.OnSubjectNamesCreated(), ReadResult::Rows);
        w.show();
        TypeText(w.科目编辑框[0], QStringLiteral("唱歌"));
        // Another writer replaces the first two stored names while the first box holds typed text.
        QVERIFY(SaveSubjectNames(QStringLiteral("小班1班"), {"舞蹈", "美术", "音乐"}));
        DeliverChanges();
        // Box 2 was untouched and takes 美术 from store; box 1 keeps the typed 唱歌; box 3 is
        // unchanged both in store and on screen.
        QCOMPARE(Boxes(w).mid(0, 3), QStringList({"唱歌", "美术", "音乐"}));
        QCOMPARE(f.boxes.texts(), QStringList());

        // Queued before the click, because the question is raised inside the save.
        f.boxes.queueAnswer(overwrite ? MessageAnswer::Yes : MessageAnswer::No);
        QTest::mouseClick(w.保存按钮, Qt::LeftButton);
        QCOMPARE(f.boxes.shown().first().buttons, MessageButtons::YesNo);
        // Only the first box is both typed and changed elsewhere, so exactly one question is
        // asked, naming 科目1; answering 否 leaves nothing to save.
        QCOMPARE(f.boxes.texts(),
                 (QStringList{QStringLiteral("科目1已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"), after}));
        QCOMPARE(
            ReadSubjectNames(QStringLiteral("小班1班")).value_or(QStringList{QStringLiteral("(failed)")}).mid(0, 3),
            stored);
        // The class not shown is never written, whatever the answer.
        QCOMPARE(ReadSubjectNames(QStringLiteral("中班1班")).value_or(QStringList{QStringLiteral("(failed)")}),
                 QStringList(10, QString()));
    }

    // The class shown is deleted elsewhere: the window shows another class.
    void shownClassDeletedElsewhere()
    {
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        AddClass(QStringLiteral("中班1班"), QStringLiteral("钱"), QStringLiteral("通用"));
        QVERIFY(SaveSubjectNames(QStringLiteral("中班1班"), {"歌曲"}));
        SubjectNamesWindow w;
        QCOMPARE(w.OnSubjectNamesCreated(), ReadResult::Rows);
        // The typed text belongs to the class about to be deleted; it is discarded when the window
        // moves to the remaining class.
        TypeText(w.科目编辑框[0], QStringLiteral("唱歌"));
        QVERIFY(DeleteClassWithChildren(QStringLiteral("小班1班")));
        DeliverChanges();
        // The deleted class leaves the combo, which keeps one entry.
        QCOMPARE(w.科目班级名组合框->count(), 1);
        QCOMPARE(w.标签1->text(), QStringLiteral("设置修改中班1班的课程科目"));
        QCOMPARE(Boxes(w).first(), QStringLiteral("歌曲"));
        QCOMPARE(f.boxes.texts(), QStringList());
    }

    void subjectBoxTakesSixBytes()
    {
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        SubjectNamesWindow w;
        QCOMPARE(w.OnSubjectNamesCreated(), ReadResult::Rows);
        // Four characters are typed and three kept, while all six ASCII characters are kept: each
        // of these characters counts as two bytes, so a fourth would pass six.
        TypeText(w.科目编辑框[3], QStringLiteral("数学语文"));
        QCOMPARE(w.科目编辑框[3]->text(), QStringLiteral("数学语"));
        TypeText(w.科目编辑框[4], QStringLiteral("Music1"));
        QCOMPARE(w.科目编辑框[4]->text(), QStringLiteral("Music1"));
    }

    void saveFailureIsShown()
    {
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        SubjectNamesWindow w;
        QCOMPARE(w.OnSubjectNamesCreated(), ReadResult::Rows);
        // The class vanished behind the window's back: no row changes.
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("DELETE FROM 班级表")));
        TypeAll(w, TenSubjects);
        QTest::mouseClick(w.保存按钮, Qt::LeftButton);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("设置修改科目失败！"));
        // Unlike the success message, this error carries a title.
        QCOMPARE(f.boxes.shown().last().title, QStringLiteral("错误"));
        // A subject name over its column is refused by the database as a whole.
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        // Ten names of 21 characters each.
        QVERIFY(!SaveSubjectNamesForAllClasses(QStringList(10, QString(21, u'x'))));
        // No class gets even part of the batch: all ten names stay empty.
        QCOMPARE(ReadSubjectNames(QStringLiteral("小班1班")).value_or(QStringList{QStringLiteral("(failed)")}),
                 QStringList(10, QString()));
    }

    void noClassRaisesTheOpenSettings()
    {
        SchoolSettingsFixture f;
        // With no class stored, clicking the button raises only a message box and no subject-names
        // window, so drive never runs.
        const bool opened = OpenFromSettings(f, [](SubjectNamesWindow &) {});
        QVERIFY(!opened);
        QCOMPARE(f.boxes.texts(), QStringList({"目前没有班级数据，请先进行系统设置!"}));
        QCOMPARE(f.boxes.shown().last().title, QStringLiteral("提示"));
    }

    void openingFromScoreSheetSendsMainHome()
    {
        SchoolSettingsFixture f;
        AddClass(QStringLiteral("小班1班"), QStringLiteral("赵"), QStringLiteral("通用"));
        // The main frame is put on page 4 before the settings window opens.
        f.main->ShowPage(4);
        {
            SchoolSettingsWindow settings(f.main.get());
            settings.show();
            // Any dialog opened by the button is closed at once with result 0.
            ModalScript script([](QDialog *dialog) { return 0; }); // closed without saving
            QTest::mouseClick(settings.课程设置按钮, Qt::LeftButton);
            // Merely opening the subject names marks the main frame for refresh, yet the page
            // stays at 4 while settings is open.
            QVERIFY(settings.MainNeedsRefresh());
            QCOMPARE(f.main->CurrentPage(), 4);
            // Leaving the settings sends the main frame to page 0; the block destroys the settings
            // window before that page is checked.
            QTest::mouseClick(settings.退出设置按钮, Qt::LeftButton);
        }
        QCOMPARE(f.main->CurrentPage(), 0);
    }
};

KG_TEST(SubjectNamesTest)
#include "SubjectNamesTest.moc"
