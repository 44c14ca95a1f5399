/*
 * Drives the fee-renewal window through its widgets against a fixture database. 组合框1 picks a
 * class, and 组合框2 lists that class's children in pinyin order. 入学日期框1 shows the chosen child's
 * stored 到期日期, and 按钮1 saves the date from 入学日期框2 for that child only. Each test adds its classes
 * and children before it builds the window. Messages are checked through the fixture's recorder,
 * covering the missing-right, failure, empty-class and no-class cases.
 */
#include "finance/FeeRenewalWindow.h"
#include "FinanceFixture.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "platform/ui/DateBox.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Collects the item texts of a combo in display order.
QStringList ComboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Returns the stored 到期日期 of the child with the given number; QList::value yields an empty string
// when no row matches.
QString StoredPaidUp(qint64 number)
{
    return FinanceFixture::rows(QStringLiteral("SELECT 到期日期 FROM 学籍表 WHERE 学号 = ?"), {number})
        .value(0)
        .value(0);
}

} // namespace

class FeeRenewalWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void showsAndRenewsThePaidUpDate()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addClass(QStringLiteral("中一班"));
        FinanceFixture::addChild(1, QStringLiteral("赵六"), QStringLiteral("中一班"), QStringLiteral("2024年1月31日"));
        FinanceFixture::addChild(2, QStringLiteral("王芳"), QStringLiteral("中一班"), QStringLiteral("2024年2月29日"));
        // Two children of one class with the same name: each keeps its own date.
        FinanceFixture::addChild(3, QStringLiteral("王芳"), QStringLiteral("中一班"), QStringLiteral("2024年3月1日"));
        FinanceFixture::addChild(4, QStringLiteral("安娜"), QStringLiteral("小一班"), QString());
        FinanceFixture::addChild(5, QStringLiteral("张三"), QStringLiteral("中一班"), QString());

        FeeRenewalWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("幼儿续费"));
        // On opening, the class at index 0 is chosen and only its one child is listed.
        QCOMPARE(ComboTexts(w.组合框2), QStringList{QStringLiteral("安娜")});
        ChooseComboItem(w.组合框1, 1);
        // Chinese (pinyin) order of the names.
        QCOMPARE(ComboTexts(w.组合框2),
                 (QStringList{QStringLiteral("王芳"), QStringLiteral("王芳"), QStringLiteral("张三"),
                              QStringLiteral("赵六")}));
        // Of the two same-named children, number 2 is listed first, so its date shows; choosing
        // index 1 shows number 3's date.
        QCOMPARE(w.入学日期框1->value(), std::optional<QDate>(QDate(2024, 2, 29)));
        ChooseComboItem(w.组合框2, 1);
        QCOMPARE(w.入学日期框1->value(), std::optional<QDate>(QDate(2024, 3, 1)));
        ChooseComboItem(w.组合框2, 3);
        QCOMPARE(w.入学日期框1->value(), std::optional<QDate>(QDate(2024, 1, 31)));
        // An empty paid-up date shows an empty box.
        ChooseComboItem(w.组合框2, 2);
        QCOMPARE(w.入学日期框1->text().trimmed(), QString());

        // Renew the second 王芳 (number 3) only.
        ChooseComboItem(w.组合框2, 1);
        // The new date comes from 入学日期框2; 入学日期框1 only shows the stored one.
        w.入学日期框2->setValue(QDate(2024, 9, 1));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  已保存续费到期日期：2024年9月1日！  ")});
        QCOMPARE(StoredPaidUp(3), QStringLiteral("2024年9月1日"));
        // Number 2 shares its class and name with number 3 yet keeps its date, so the update must
        // pick the child by number.
        QCOMPARE(StoredPaidUp(2), QStringLiteral("2024年2月29日"));
        // After saving, 入学日期框1 shows the renewed date.
        QCOMPARE(w.入学日期框1->value(), std::optional<QDate>(QDate(2024, 9, 1)));
    }

    // Choosing the class listed again lists it afresh and keeps the child
    // chosen; another class starts from its first child.
    void choosingTheListedClassKeepsTheChild()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addClass(QStringLiteral("中一班"));
        FinanceFixture::addChild(1, QStringLiteral("赵六"), QStringLiteral("中一班"), QStringLiteral("2024年1月31日"));
        FinanceFixture::addChild(2, QStringLiteral("王芳"), QStringLiteral("中一班"), QStringLiteral("2024年2月29日"));
        FinanceFixture::addChild(4, QStringLiteral("安娜"), QStringLiteral("小一班"), QString());
        FeeRenewalWindow w;
        ChooseComboItem(w.组合框1, 1);
        ChooseComboItem(w.组合框2, 1); // 赵六
        ChooseComboItem(w.组合框1, 1);
        QCOMPARE(w.组合框2->currentText(), QStringLiteral("赵六"));
        QCOMPARE(w.入学日期框1->value(), std::optional<QDate>(QDate(2024, 1, 31)));
        ChooseComboItem(w.组合框1, 0);
        QCOMPARE(w.组合框2->currentText(), QStringLiteral("安娜"));
        ChooseComboItem(w.组合框1, 1);
        // The earlier choice was dropped when another class was chosen in between, so the first
        // child is chosen.
        QCOMPARE(w.组合框2->currentText(), QStringLiteral("王芳"));
    }

    void renewalNeedsChildrensRight()
    {
        // The leading 0 withholds the children's-data right; the other three rights stay on.
        FinanceFixture f(QStringLiteral("0111"));
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addChild(4, QStringLiteral("安娜"), QStringLiteral("小一班"), QStringLiteral("2024年1月31日"));
        FeeRenewalWindow w;
        w.入学日期框2->setValue(QDate(2024, 9, 1));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{NoRightMessage()});
        // A refused renewal leaves the stored date unchanged.
        QCOMPARE(StoredPaidUp(4), QStringLiteral("2024年1月31日"));
    }

    void failuresAreReported()
    {
        FinanceFixture f;
        FinanceFixture::addClass(QStringLiteral("小一班"));
        FinanceFixture::addClass(QStringLiteral("空班"));
        FinanceFixture::addChild(4, QStringLiteral("安娜"), QStringLiteral("小一班"), QStringLiteral("2024年1月31日"));
        FeeRenewalWindow w;

        // The child was removed meanwhile: no row changes, and that is a failure.
        QVERIFY(SchoolDatabase().ExecuteSql(QStringLiteral("DELETE FROM 学籍表 WHERE 学号 = 4")));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown()[0].text, QStringLiteral("  保存续费日期失败！  "));
        // The failure is shown as a single message with the Stop icon.
        QCOMPARE(f.messages.shown()[0].icon, MessageIcon::Stop);

        // A class without children: nothing to renew.
        f.messages.clear();
        ChooseComboItem(w.组合框1, 1);
        QCOMPARE(w.组合框2->count(), 0);
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        // With no child listed, the click only asks for a child to be chosen.
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("  请先选择要续费的幼儿！  ")});
    }

    void noClassMessageAndModelessOpening()
    {
        FinanceFixture f;
        // The fixture has no classes: the window warns about this but still opens.
        FeeRenewalWindow *w = OpenFeeRenewalWindow();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("目前没有班级数据！请先进行校务设置！")});
        QVERIFY(w->isVisible());
        // The window is modeless and has no parent, so the call returns while the window stays
        // open.
        QVERIFY(!w->isModal());
        QVERIFY(w->parent() == nullptr);
        // QPointer turns null once the window is deleted, so the check below proves that closing
        // it destroys it.
        QPointer<FeeRenewalWindow> guard(w);
        w->close();
        // This polls rather than checking once, since the deletion may come after close returns.
        KG_TRY_VERIFY(guard.isNull());
    }
};

KG_TEST(FeeRenewalWindowTest)
#include "FeeRenewalWindowTest.moc"
