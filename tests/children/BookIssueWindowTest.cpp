/*
 * Drives the book-issue window against a record store and a textbook-name file written fresh for
 * each test. BookFixture writes the given names into the 教材名称 section of data/sjpz.edb and seeds
 * classes and children unless told not to. It then opens the store and the window; its destructor
 * deletes the window before closing the store. Tests pick a class and child through 组合框1 and 组合框2,
 * tick 选择框 boxes, press 按钮1 to add or save, and read records back field by field. 按钮2 switches
 * 选择夹1 to the names page, where 按钮3 saves the names.
 */
#include "children/BookIssueWindow.h"
#include "ChildFixture.h"
#include "common/TestRegistry.h"
#include "core/RunDirectory.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

struct BookFixture : ChildFixture
{
    QPointer<BookIssueWindow> window;

    explicit BookFixture(const QStringList &names = {QStringLiteral("语文"), QStringLiteral("数学"),
                                                     QStringLiteral("美术")},
                         bool withClasses = true)
    {
        // Names are written under the keys 教材1, 教材2 and so on, counting from 1. A shorter list
        // leaves the higher keys unwritten, and an empty list writes none.
        IniFile ini;
        for (int n = 1; n <= names.size(); ++n)
            ini.SetValue(QStringLiteral("教材名称"), QStringLiteral("教材%1").arg(n), names.at(n - 1));
        // A failed write only logs a warning; the fixture still goes on to open the window.
        if (!ini.Save(run.file(QStringLiteral("data/sjpz.edb"))))
            qWarning("could not write the textbook names");
        if (withClasses) {
            AddClass(QStringLiteral("小班"));
            AddClass(QStringLiteral("大班"));
            AddChild(Child(1, QStringLiteral("张三"), QStringLiteral("小班")));
            AddChild(Child(2, QStringLiteral("李四"), QStringLiteral("小班")));
            AddChild(Child(3, QStringLiteral("王五"), QStringLiteral("大班")));
        }
        // The store must open without throwing, and it is opened before the window is created,
        // since the window loads its records from it.
        QVERIFY_THROW_FREE(OpenBookIssueStore());
        window = OpenBookIssueWindowCommand();
    }
    ~BookFixture()
    {
        // When the window is already gone, QPointer yields null and the delete does nothing. The
        // window is destroyed before the store it reads is closed.
        delete window.data();
        BookIssueStore().Close();
    }

    void ChooseClass(int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt raises only for user choices, so
        // the signal is emitted by hand to run the window's handler.
        window->组合框1->setCurrentIndex(index);
        emit window->组合框1->activated(index);
    }
    void ChooseChild(const QString &name)
    {
        // findText returns -1 for a name that is not listed, which would clear the combo's
        // selection before the signal is emitted.
        const int index = window->组合框2->findText(name);
        window->组合框2->setCurrentIndex(index);
        emit window->组合框2->activated(index);
    }
    void Tick(int n)
    {
        // Clicks 4 pixels from the left edge at half the box's height, toggling the box as a
        // user's click would.
        QTest::mouseClick(window->选择框[n], Qt::LeftButton, {}, QPoint(4, window->选择框[n]->height() / 2));
    }
    void Press(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Reads the 11 fields of the given record number (counted from 1): the child's name followed
    // by ten book slots. An empty list means the record could not be reached.
    QStringList Record(int number)
    {
        RecordStore &store = BookIssueStore();
        QStringList fields;
        if (!store.GoTo(number))
            return fields;
        for (int field = 1; field <= 11; ++field)
            fields.append(store.ReadField(field));
        return fields;
    }
    // Builds the 11 expected fields: the name, then the mapped book name or an empty string for
    // each of slots 1 to 10. For example, {1: 语文, 3: 美术} gives the name, 语文, empty, 美术, then seven
    // empty fields.
    static QStringList Fields(const QString &name, const QMap<int, QString> &books)
    {
        QStringList fields{name};
        for (int n = 1; n <= 10; ++n)
            fields.append(books.value(n));
        return fields;
    }
};

} // namespace

class BookIssueWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The window is a parentless, non-modal top-level window titled 幼儿发书, and boxes past the three
    // written names have empty labels. The child combo stays empty until a class is activated.
    // Activating 大班 then lists one child, and 小班 lists 李四 first.
    void openingShowsNamesAndClasses()
    {
        BookFixture f;
        QCOMPARE(f.window->windowTitle(), QStringLiteral("幼儿发书"));
        QVERIFY(!f.window->isModal());
        QVERIFY(!f.window->parentWidget());
        QCOMPARE(f.window->选择框[1]->text(), QStringLiteral("语文"));
        QCOMPARE(f.window->选择框[3]->text(), QStringLiteral("美术"));
        for (int n = 4; n <= 10; ++n)
            QCOMPARE(f.window->选择框[n]->text(), QString());
        QCOMPARE(f.window->组合框1->currentText(), QStringLiteral("小班"));
        QCOMPARE(f.window->组合框2->count(), 0);
        f.ChooseClass(1);
        QCOMPARE(f.window->组合框2->count(), 1);
        f.ChooseClass(0);
        QCOMPARE(f.window->组合框2->itemText(0), QStringLiteral("李四"));
        QCOMPARE(f.window->按钮1->text(), QStringLiteral("添加"));
        QVERIFY(f.messages.shown().isEmpty());
    }

    // With no names and no classes, the no-class message is raised with an empty title, and the
    // window still opens and stays visible.
    void openingWithoutClasses()
    {
        BookFixture f({}, false);
        QCOMPARE(f.messages.lastText(), QStringLiteral("目前没有班级数据！请先进行校务设置！"));
        QCOMPARE(f.messages.shown().last().title, QString());
        QVERIFY(f.window->isVisible());
    }

    // Box 4 has no name, so ticking it stores an empty slot. After the add, the form clears and
    // one row is listed. Choosing that row loads the record, ticks boxes 1 and 3 and turns 按钮1
    // into 保存. Unticking 3 and pressing then rewrites record 1 instead of appending, and the
    // button reverts to 添加.
    void addThenRewriteTheSameRecord()
    {
        BookFixture f;
        f.ChooseClass(0);
        f.ChooseChild(QStringLiteral("张三"));
        f.Tick(1);
        f.Tick(3);
        f.Tick(4); // no name: records an empty field, read back as not issued
        f.Press(f.window->按钮1);
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("确定发书给张三同学吗？"));
        QCOMPARE(f.messages.lastText(), QStringLiteral("已成功记录！"));
        QCOMPARE(BookIssueStore().RecordCount(), 1);
        QCOMPARE(f.Record(1), BookFixture::Fields(QStringLiteral("张三"), {{1, "语文"}, {3, "美术"}}));
        QCOMPARE(f.window->超级列表框1->Model()->rowCount(), 1);
        for (int n = 1; n <= 10; ++n)
            QVERIFY(!f.window->选择框[n]->isChecked());

        ChooseShownRow(f.window->超级列表框1, 0);
        QCOMPARE(f.window->组合框2->currentText(), QStringLiteral("张三"));
        QVERIFY(f.window->选择框[1]->isChecked());
        QVERIFY(!f.window->选择框[2]->isChecked());
        QVERIFY(f.window->选择框[3]->isChecked());
        QVERIFY(!f.window->选择框[4]->isChecked());
        QCOMPARE(f.window->按钮1->text(), QStringLiteral("保存"));
        f.Tick(3);
        f.Press(f.window->按钮1);
        QCOMPARE(BookIssueStore().RecordCount(), 1);
        QCOMPARE(f.Record(1), BookFixture::Fields(QStringLiteral("张三"), {{1, "语文"}}));
        QCOMPARE(f.window->按钮1->text(), QStringLiteral("添加"));

        // The same child again appends a second record.
        f.ChooseChild(QStringLiteral("张三"));
        f.Tick(2);
        f.Press(f.window->按钮1);
        QCOMPARE(BookIssueStore().RecordCount(), 2);
        QCOMPARE(f.Record(2), BookFixture::Fields(QStringLiteral("张三"), {{2, "数学"}}));
        QCOMPARE(f.window->超级列表框1->Model()->rowCount(), 2);
    }

    // A record stored outside the window appears only after LoadBookIssueRecords. Choosing its row
    // ticks box 1; choosing the child again in the combos resets the form to an empty add.
    void choosingAChildStartsAnEmptyForm()
    {
        BookFixture f;
        QVERIFY(StoreBookIssue(0, QStringLiteral("李四"), {QStringLiteral("语文")}));
        f.window->LoadBookIssueRecords();
        ChooseShownRow(f.window->超级列表框1, 0);
        QVERIFY(f.window->选择框[1]->isChecked());
        f.ChooseClass(0);
        f.ChooseChild(QStringLiteral("李四"));
        QVERIFY(!f.window->选择框[1]->isChecked());
        QCOMPARE(f.window->按钮1->text(), QStringLiteral("添加"));
    }

    // No stores nothing; Yes stores one record.
    void answerNoAndEmptyName_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("records");
        QTest::newRow("no") << MessageAnswer::No << 0;
        QTest::newRow("yes") << MessageAnswer::Yes << 1;
    }

    // With no child chosen, pressing 按钮1 still asks, titled 询问, with no name in the question. A
    // Yes stores a record with an empty name and ten empty slots.
    void answerNoAndEmptyName()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, records);
        BookFixture f;
        f.messages.queueAnswer(answer);
        f.Press(f.window->按钮1);
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("确定发书给同学吗？"));
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("询问"));
        QCOMPARE(BookIssueStore().RecordCount(), records);
        if (records)
            QCOMPARE(f.Record(1), BookFixture::Fields(QString(), {}));
    }

    // Under the rights string 1110 the button is refused: the refusal message is shown and 选择夹1
    // stays at tab 0.
    void textbookNamesNeedTheAdministratorRight()
    {
        BookFixture f;
        SetRightsString(QStringLiteral("1110"));
        f.Press(f.window->按钮2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("你没有该操作权限！"));
        QCOMPARE(f.window->选择夹1->currentIndex(), 0);
    }

    // Switching to the names page fills the 编辑框 boxes with the current names. Switching back
    // clears the ticks, so the following add stores a record with no books rather than box 2's
    // name.
    void leavingTheNamePageLeavesNoNamesInTheForm()
    {
        BookFixture f;
        f.Tick(2);
        f.Press(f.window->按钮2);
        QCOMPARE(f.window->选择夹1->currentIndex(), 1);
        QCOMPARE(f.window->编辑框[1]->text(), QStringLiteral("语文"));
        f.Press(f.window->按钮2);
        QCOMPARE(f.window->选择夹1->currentIndex(), 0);
        QVERIFY(!f.window->选择框[2]->isChecked());
        f.Press(f.window->按钮1);
        QCOMPARE(f.Record(1), BookFixture::Fields(QString(), {}));
    }

    // 按钮3 saves the edited names, returns to tab 0, relabels boxes 2 and 10 and empties the edit
    // boxes; the unchanged first name stays 语文. The file is read back both through
    // ReadTextbookNames and directly by key.
    void savingTextbookNames()
    {
        BookFixture f;
        f.Press(f.window->按钮2);
        f.window->编辑框[2]->setText(QStringLiteral("音乐"));
        f.window->编辑框[10]->setText(QStringLiteral("体育"));
        f.Press(f.window->按钮3);
        QCOMPARE(f.messages.lastText(), QStringLiteral("保存成功！"));
        QCOMPARE(f.window->选择夹1->currentIndex(), 0);
        QCOMPARE(f.window->选择框[2]->text(), QStringLiteral("音乐"));
        QCOMPARE(f.window->选择框[10]->text(), QStringLiteral("体育"));
        QCOMPARE(f.window->编辑框[2]->text(), QString());
        const QStringList names = ReadTextbookNames();
        QCOMPARE(names.at(0), QStringLiteral("语文"));
        QCOMPARE(names.at(1), QStringLiteral("音乐"));
        QCOMPARE(names.at(9), QStringLiteral("体育"));
        // The file is GBK text with case-insensitive lookups.
        QCOMPARE(ReadIniText(RunPath(TextbookNamesFile()), QStringLiteral("教材名称"), QStringLiteral("教材10")),
                 QStringLiteral("体育"));
    }

    // A "&" in a textbook name is shown and taken as itself.
    void ampersandInATextbookName()
    {
        // An empty QKeySequence::mnemonic shows that the & was not taken as a shortcut marker in
        // the box's label. Ticking box 1 then carries the full name into 编辑框[1].
        BookFixture f({QStringLiteral("语文&数学")});
        QVERIFY(QKeySequence::mnemonic(f.window->选择框[1]->text()).isEmpty());
        f.ChooseClass(0);
        f.Tick(1);
        QCOMPARE(f.window->编辑框[1]->text(), QStringLiteral("语文&数学"));
    }

    // The store is closed and its file data/datsj.edb removed before the window is opened again.
    // Loading then fails with 载入发书数据失败！ and 按钮1 is disabled. The fixture's destructor deletes this
    // second window.
    void aClosedStoreIsReported()
    {
        BookFixture f;
        delete f.window.data();
        BookIssueStore().Close();
        QFile::remove(f.run.file(QStringLiteral("data/datsj.edb")));
        f.window = OpenBookIssueWindowCommand();
        QCOMPARE(f.messages.lastText(), QStringLiteral("载入发书数据失败！"));
        QVERIFY(!f.window->按钮1->isEnabled());
    }
};

KG_TEST(BookIssueWindowTest)
#include "BookIssueWindowTest.moc"
