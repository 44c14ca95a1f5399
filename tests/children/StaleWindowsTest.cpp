#include "ChildFixture.h"
#include "TestRegistry.h"
#include "core/ListColumns.h"

#include "children/BookIssueWindow.h"
#include "children/CommentEntryWindow.h"
#include "children/CommentLibrary.h"
#include "children/StatusMoves.h"
#include "core/ClassSettings.h"
#include "finance/FeeRenewal.h"
#include "finance/FeeRenewalWindow.h"
#include "platform/ui/DateBox.h"
#include "school/SchoolSettingsWindow.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// Windows left open while another window changes the data they show: their
// lists follow the data at once, and what their user chose or typed stays.
namespace {

QStringList ComboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// 大一班: 王芳 (1, paid up to 2030年1月1日) and 李丽 (2); 大二班: 张强 (3).
void FillTwoClasses()
{
    ChildFixture::AddClass(QStringLiteral("大一班"));
    ChildFixture::AddClass(QStringLiteral("大二班"));
    ChildFixture::AddChild(ChildFixture::Child(1, QStringLiteral("王芳"), QStringLiteral("大一班")));
    ChildFixture::AddChild(ChildFixture::Child(2, QStringLiteral("李丽"), QStringLiteral("大一班")));
    ChildFixture::AddChild(ChildFixture::Child(3, QStringLiteral("张强"), QStringLiteral("大二班")));
}

// The class school settings deletes with its own button, as a user does.
void DeleteClassInSettings(QWidget *main, const QString &className)
{
    SchoolSettingsWindow settings(main);
    settings.show();
    QVERIFY(ChooseText(settings.班级名列表框, SchoolClassColumn::班级名称, className));
    QTest::mouseClick(settings.删除班级按钮, Qt::LeftButton);
}

} // namespace

class StaleWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // "幼儿续费" left open on 大一班 and 王芳 while the children or classes
    // change elsewhere: its class list, its child list and the stored date
    // follow, the child shown stays while it exists, and the renewal date
    // chosen stays.
    void feeRenewalFollowsChanges_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("shownChild");
        QTest::addColumn<QDate>("paidUp");
        const QStringList both{QStringLiteral("大一班"), QStringLiteral("大二班")};
        // clang-format off
        QTest::newRow("child registered") << 0 << both << QStringList{"李丽", "王芳", "赵敏"} << QStringLiteral("王芳") << QDate(2030, 1, 1);
        QTest::newRow("other child deleted") << 1 << both << QStringList{"王芳"} << QStringLiteral("王芳") << QDate(2030, 1, 1);
        QTest::newRow("shown child deleted") << 2 << both << QStringList{"李丽"} << QStringLiteral("李丽") << QDate(2030, 1, 1);
        QTest::newRow("shown child left school") << 3 << both << QStringList{"李丽"} << QStringLiteral("李丽") << QDate(2030, 1, 1);
        QTest::newRow("class deleted in settings") << 4 << QStringList{"大二班"} << QStringList{"张强"} << QStringLiteral("张强") << QDate(2030, 1, 1);
        QTest::newRow("renewed elsewhere") << 5 << both << QStringList{"李丽", "王芳"} << QStringLiteral("王芳") << QDate(2031, 7, 1);
        // clang-format on
    }
    void feeRenewalFollowsChanges()
    {
        QFETCH(int, change);
        QFETCH(QStringList, classes);
        QFETCH(QStringList, children);
        QFETCH(QString, shownChild);
        QFETCH(QDate, paidUp);
        ChildFixture f;
        FillTwoClasses();
        FeeRenewalWindow renewal;
        renewal.show();
        ChooseComboItem(renewal.组合框2, renewal.组合框2->findText(QStringLiteral("王芳")));
        QCOMPARE(renewal.入学日期框1->value(), std::optional<QDate>(QDate(2030, 1, 1)));
        renewal.入学日期框2->setValue(QDate(2031, 1, 1));

        switch (change) {
        case 0:
            QVERIFY(InsertChildAndCounter(ChildFixture::Child(4, QStringLiteral("赵敏"), QStringLiteral("大一班"))));
            break;
        case 1: QVERIFY(DeleteChildRecord(ChildTable::AtSchool, 2)); break;
        case 2: QVERIFY(DeleteChildRecord(ChildTable::AtSchool, 1)); break;
        case 3: QVERIFY(MoveChildOut(1, QDate(2024, 6, 1), QStringLiteral("转学"))); break;
        case 4:
            f.messages.queueAnswer(MessageAnswer::Ok);
            DeleteClassInSettings(f.main.get(), QStringLiteral("大一班"));
            break;
        case 5: QVERIFY(StoreChildPaidUpDate(1, QDate(2031, 7, 1))); break;
        }
        DeliverChanges();

        QCOMPARE(ComboTexts(renewal.组合框1), classes);
        QCOMPARE(ComboTexts(renewal.组合框2), children);
        QCOMPARE(renewal.组合框2->currentText(), shownChild);
        QCOMPARE(renewal.入学日期框1->value(), std::optional<QDate>(paidUp));
        QCOMPARE(renewal.入学日期框2->value(), std::optional<QDate>(QDate(2031, 1, 1)));

        // A renewal now goes to the child shown, never to one that is gone.
        f.messages.clear();
        QTest::mouseClick(renewal.按钮1, Qt::LeftButton);
        const qint64 number = renewal.组合框2->currentData().toLongLong();
        QDate stored;
        QVERIFY(ReadChildPaidUpDate(number, &stored));
        QCOMPARE(stored, QDate(2031, 1, 1));
    }

    // "智能评语录入" open on 王芳 while another window stores her overall
    // comment: the overall box, untouched here, shows it at once; the term
    // comment typed here stays, and saving keeps both.
    void commentEntryKeepsCommentsStoredElsewhere()
    {
        ChildFixture f;
        FillTwoClasses();
        CommentEntryWindow comments(f.main.get());
        QCOMPARE(comments.OnCommentEntryCreated(), ReadResult::Rows);
        comments.show();
        ChooseShownRow(comments.评语姓名列表框, 1); // 王芳
        QCOMPARE(comments.评语姓名列表框->CurrentText(ClassChildColumn::姓名), QStringLiteral("王芳"));
        comments.本学期评语编辑框->setPlainText(QStringLiteral("    活泼开朗"));

        std::optional<ChildRecord> child = LoadChild(ChildTable::AtSchool, 1);
        QVERIFY(child);
        child->综合评语 = QStringLiteral("另一窗口写的评语");
        QVERIFY(UpdateChild(*child));
        DeliverChanges();
        QCOMPARE(comments.综合评语编辑框->toPlainText(), QStringLiteral("另一窗口写的评语"));
        QCOMPARE(comments.本学期评语编辑框->toPlainText(), QStringLiteral("    活泼开朗"));
        QCOMPARE(f.messages.texts(), QStringList());

        QTest::mouseClick(comments.保存评语按钮, Qt::LeftButton);
        child = LoadChild(ChildTable::AtSchool, 1);
        QCOMPARE(child->综合评语, QStringLiteral("另一窗口写的评语"));
        QCOMPARE(child->本学期评语, QStringLiteral("    活泼开朗"));
    }

    // "幼儿发书" open with a name typed: a child registered elsewhere is
    // offered at once, and the name typed stays.
    void bookIssueOffersChildrenAddedElsewhere()
    {
        ChildFixture f;
        FillTwoClasses();
        QVERIFY(OpenBookIssueStore());
        QPointer<BookIssueWindow> books = OpenBookIssueWindowCommand();
        ChooseComboItem(books->组合框1, 0);
        QCOMPARE(ComboTexts(books->组合框2), (QStringList{"李丽", "王芳"}));
        books->组合框2->setEditText(QStringLiteral("王"));
        QVERIFY(InsertChildAndCounter(ChildFixture::Child(4, QStringLiteral("赵敏"), QStringLiteral("大一班"))));
        DeliverChanges();
        QCOMPARE(ComboTexts(books->组合框2), (QStringList{"李丽", "王芳", "赵敏"}));
        QCOMPARE(books->组合框2->currentText(), QStringLiteral("王"));
        // Choosing the class shown keeps the name typed too.
        ChooseComboItem(books->组合框1, 0);
        QCOMPARE(books->组合框2->currentText(), QStringLiteral("王"));
        delete books.data();
        BookIssueStore().Close();
    }
};

#include "StaleWindowsTest.moc"
KG_TEST(StaleWindowsTest)
