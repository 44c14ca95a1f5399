// The print commands on the children's pages: a card on the view page, the
// roster on the roster page, nothing on the home page.
#include "ChildFixture.h"
#include "children/ChildRosterPage.h"
#include "children/ChildViewPage.h"
#include "common/PictureBytes.h"
#include "common/TestRegistry.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/SheetView.h"
#include "widgets/PrintPages.h"

#include <QComboBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTest>

class ChildPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SetModalHandler({}); }

    // The commands print the page shown: a card on page 1, the roster on
    // page 3, nothing on the home page.
    void commandsFollowThePage()
    {
        ChildFixture f;
        InstallPrintTable(f.main.get());
        ChildFixture::AddClass(QStringLiteral("中班"), QStringLiteral("钱老师"), {QStringLiteral("语言")});
        const QString names[3] = {QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("赵六")};
        for (int i = 0; i < 3; ++i) {
            ChildRecord c = ChildFixture::Child(3 + i, names[i], QStringLiteral("中班"));
            c.照片 = PngPicture(30, 40);
            ChildFixture::AddChild(c);
        }
        int opened = 0;
        // The sheet as the preview or the printer dialog shows it: the
        // preview lets go of the print sheet when it closes.
        Sheet sheet;
        SetModalHandler([&](QDialog *dialog) {
            if (qobject_cast<QPrintPreviewDialog *>(dialog) || qobject_cast<QPrintDialog *>(dialog)) {
                ++opened;
                sheet = PrintDataSource();
            }
            return int(QDialog::Rejected);
        });

        PrintPreviewCommand();
        PrintCommand();
        QCOMPARE(opened, 0);

        ChildRosterCommand();
        ChooseComboItem(TheChildRosterPage()->在校生列表班级组合框, 0);
        PrintPreviewCommand();
        QCOMPARE(opened, 1);
        QCOMPARE(PrintDataSource().SheetRowCount(), 0);
        QCOMPARE(ThePrintTable()->DataSource(), &PrintDataSource());
        QCOMPARE(sheet.SheetRowCount(), 6);
        QCOMPARE(sheet.GetCellText(1, 1), QStringLiteral("阳光幼儿园中班学生花名册"));
        QCOMPARE(sheet.GetCellText(2, 1), QStringLiteral("本班共有3人 其中男生3人 女生0人"));
        QCOMPARE(sheet.GetCellText(3, 2), QStringLiteral("姓名"));
        QCOMPARE(sheet.GetCellText(5, 2), QStringLiteral("王五"));
        QCOMPARE(sheet.GetCellText(6, 1), QStringLiteral("5"));
        KeepPdf(sheet, QStringLiteral("roster-page"));
        State().ListIsSearchResult = true;
        PrintCommand();
        QCOMPARE(opened, 2);
        QCOMPARE(sheet.GetCellText(2, 1), QString());

        ViewChildrenCommand();
        ChooseComboItem(TheChildViewPage()->查看班级名组合框, 0);
        QCOMPARE(f.main->CurrentPage(), 1);
        PrintPreviewCommand();
        QCOMPARE(opened, 3);
        QCOMPARE(sheet.SheetRowCount(), 24);
        QCOMPARE(sheet.GetCellText(1, 1), QStringLiteral("阳光幼儿园中班李四同学的资料"));
        QCOMPARE(sheet.GetCellText(3, 8), QStringLiteral("李四"));
        QCOMPARE(sheet.GetCellText(12, 2), QStringLiteral("语言"));
        QCOMPARE(sheet.GetCellText(2, 2), QStringLiteral("钱老师"));
        QCOMPARE(sheet.GetCellText(9, 2), QStringLiteral("父3"));
        QVERIFY(!sheet.Cell(3, 12).picture.isNull());
        KeepPdf(sheet, QStringLiteral("child-card"));
        QTemporaryDir dir;
        QVERIFY(WriteSheetPdf(sheet, dir.filePath("card.pdf")));
        QCOMPARE(PdfPageCount(dir.filePath("card.pdf")), 1);

        // Pages whose units are not there print nothing.
        for (int page : {MainPage::Holder, MainPage::Empty, MainPage::Attendance}) {
            f.main->ShowPage(page);
            PrintPreviewCommand();
        }
        QCOMPARE(opened, 3);
    }

    // The card's photo cell holds the child's photo; a child without one
    // (the no-photo picture stored, or nothing) gets an empty cell.
    void cardPhotoCell_data()
    {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<QSize>("printed");
        QTest::newRow("photo") << PngPicture(30, 40) << QSize(30, 40);
        QTest::newRow("no-photo picture") << NoPhotoPicture() << QSize();
        QTest::newRow("nothing stored") << QByteArray() << QSize();
    }
    void cardPhotoCell()
    {
        QFETCH(QByteArray, photo);
        QFETCH(QSize, printed);
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("中班"));
        ChildRecord c = ChildFixture::Child(3, QStringLiteral("李四"), QStringLiteral("中班"));
        c.照片 = photo;
        ChildFixture::AddChild(c);
        ViewChildrenCommand();
        QVERIFY(BuildPagePrintSheet(MainPage::ChildView, PrintKind::Print));
        QCOMPARE(PrintDataSource().GetCellText(3, 8), QStringLiteral("李四"));
        const QImage cell = PrintDataSource().Cell(3, 12).picture;
        QCOMPARE(cell.isNull() ? QSize() : cell.size(), printed);
    }
    // Each detail of the card stands beside the caption that names it; a
    // parent's row is named by the relation the record gives.
    void cardPairsEachCaptionWithItsValue()
    {
        // clang-format off
        const QList<CardPair> pairs{
            {3, 1, 2, u"学    号", u"3"},              {3, 6, 8, u"姓    名", u"李四"},
            {4, 1, 2, u"性    别", u"女"},             {4, 6, 8, u"民    族", u"回族"},
            {5, 1, 2, u"出生日期", u"2019年3月5日"},  {5, 6, 8, u"入学日期", u"2022年9月1日"},
            {6, 1, 2, u"所在班级", u"中班"},           {6, 6, 8, u"到期日期", u"2030年1月1日"},
            {7, 1, 2, u"家庭住址", u"幸福路3号"},     {7, 6, 8, u"住宅电话", u"55503"},
            {8, 1, 2, u"籍    贯", u"山东"},           {8, 6, 8, u"户籍地点", u"本市"},
            {9, 1, 2, u"爷爷姓名", u"父3"},            {9, 3, 4, u"工作单位", u"机床厂"},
            {9, 9, 10, u"电话", u"111"},              {10, 1, 2, u"奶奶姓名", u"母3"},
            {10, 3, 4, u"工作单位", u"医院"},          {10, 9, 10, u"电话", u"222"},
        };
        // clang-format on
        ChildFixture f;
        ChildFixture::AddClass(QStringLiteral("中班"));
        ChildRecord c = ChildFixture::Child(3, QStringLiteral("李四"), QStringLiteral("中班"), QStringLiteral("女"));
        c.民族 = QStringLiteral("回族");
        c.家长A = QStringLiteral("爷爷");
        c.家长A单位 = QStringLiteral("机床厂");
        c.家长A电话 = QStringLiteral("111");
        c.家长B = QStringLiteral("奶奶");
        c.家长B单位 = QStringLiteral("医院");
        c.家长B电话 = QStringLiteral("222");
        ChildFixture::AddChild(c);
        ViewChildrenCommand();
        QVERIFY(BuildPagePrintSheet(MainPage::ChildView, PrintKind::Print));
        const Sheet &card = PrintDataSource();
        KeepPdf(card, QStringLiteral("child-card-page"));
        QCOMPARE(CardPairMismatch(card, pairs), QString());
    }
};

KG_TEST(ChildPrintTest)
#include "ChildPrintTest.moc"
