/*
 * Drives the comment entry window through its widgets and public slots. Covered are its opening
 * state, layout when shrunk, refusal without the right or without classes, building the term
 * comment from phrases, line and GBK limits, saving while walking a class, questions about
 * comments changed elsewhere, editing phrases and examples, and colour schemes and font sizes.
 * CommentFixture adds two classes and three children and opens the window under the fixture's main
 * window. Shown messages are read back from the fixture's message record, and queued answers
 * decide its questions. WithExampleDialog installs a modal handler that drives the example dialog
 * while an action runs, then removes the handler.
 */
#include "children/CommentEntryWindow.h"
#include "ChildFixture.h"
#include "children/ChildEditWindow.h"
#include "children/CommentExampleWindow.h"
#include "children/CommentLibrary.h"
#include "common/TestRegistry.h"
#include "common/TryWait.h"
#include "core/ListColumns.h"
#include "platform/Gbk.h"
#include "platform/ui/ModalRunner.h"
#include "widgets/WindowPieces.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// A school with two classes: 大一班 with three children, 小二班 with none.
struct CommentFixture : ChildFixture
{
    // The fixture owns the window, so each test's window goes away with its fixture; calling Open
    // again replaces it.
    std::unique_ptr<CommentEntryWindow> window;

    CommentFixture()
    {
        AddClass(QStringLiteral("大一班"));
        AddClass(QStringLiteral("小二班"));
        // 张三 starts with stored comments, and his overall comment uses \r\n line ends, which the
        // window shows as plain \n.
        ChildRecord a = Child(1, QStringLiteral("张三"), QStringLiteral("大一班"));
        a.本学期评语 = QStringLiteral("旧的评语");
        a.综合评语 = QStringLiteral("第一行\r\n第二行");
        AddChild(a);
        AddChild(Child(2, QStringLiteral("李四"), QStringLiteral("大一班")));
        AddChild(Child(3, QStringLiteral("王五"), QStringLiteral("大一班")));
    }

    CommentEntryWindow *Open()
    {
        // The window is parented to the fixture's main window.
        window = std::make_unique<CommentEntryWindow>(main.get());
        // Open yields null unless the window reports that it read rows and is then exposed on
        // screen; tests check the result with QVERIFY.
        if (window->OnCommentEntryCreated() != ReadResult::Rows)
            return nullptr;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window.get();
    }

    // The names the name list shows, in order.
    QStringList Names() const { return Column(window->评语姓名列表框, ClassChildColumn::姓名); }
};

void DoubleClickRow(QTreeView *list, int row)
{
    // Column 0 is enough to find the row's place in the view.
    const QModelIndex index = list->model()->index(row, 0);
    list->setCurrentIndex(index);
    const QPoint at = list->visualRect(index).center();
    // A view takes a double click only on the row that the first click pressed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

int HighlightedCategory(CommentEntryWindow *w)
{
    int found = 0;
    for (int i = 0; i < 7; ++i) {
        if (HasCaptionHighlight(w->标题[i])) {
            if (found)
                return -1;
            found = i + 1;
        }
    }
    return found;
}

QString StoredComment(qint64 number, const char *column)
{
    const RecordSet rs = SchoolDatabase().QueryRecordSet(
        QStringLiteral("SELECT %1 FROM 学籍表 WHERE 学号 = ?").arg(QString::fromUtf8(column)), {number});
    return GbkDecode(rs.ReadBytes(QString::fromUtf8(column)));
}

// Runs `action`, answering the example dialog that it opens with `drive`.
void WithExampleDialog(const std::function<void(CommentExampleWindow *)> &drive, const std::function<void()> &action)
{
    // opened is checked at the end so a test fails when the action never brought up the example
    // dialog.
    bool opened = false;
    SetModalHandler([&](QDialog *dialog) {
        auto *example = qobject_cast<CommentExampleWindow *>(dialog);
        if (example) {
            opened = true;
            example->show();
            drive(example);
        }
        // The handler returns whatever result the dialog holds after drive clicked its buttons, so
        // the action sees OK or Cancel as the user would have chosen.
        return dialog->result();
    });
    action();
    // The handler is cleared before the check so later dialogs are not driven by this one.
    SetModalHandler({});
    QVERIFY(opened);
}

} // namespace

class CommentEntryWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheFirstChildAndCategoryOne()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("评语录入"));
        QCOMPARE(w->评语班级名组合框->currentText(), QStringLiteral("大一班"));
        QCOMPARE(w->评语班级名组合框->geometry(), QRect(40, 4, 132, 20));
        QCOMPARE(f.Names().size(), 3);
        // Ordered by name: 李四 (2), 王五 (3), 张三 (1).
        QCOMPARE(w->评语姓名列表框->CurrentKey(), std::optional<qint64>(2));
        QCOMPARE(w->标签2->text(), QStringLiteral("您正在录入大一班李四同学的评语"));
        QVERIFY(w->本学期评语编辑框->toPlainText().isEmpty());
        // Row 2 is 张三, whose stored comments fill both boxes when he is chosen.
        ChooseShownRow(w->评语姓名列表框, 2);
        QCOMPARE(w->标签2->text(), QStringLiteral("您正在录入大一班张三同学的评语"));
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("旧的评语"));
        QCOMPARE(w->综合评语编辑框->toPlainText(), QStringLiteral("第一行\n第二行"));
        QCOMPARE(HighlightedCategory(w), 1);
        // Category 1 lists 20 phrases, and the second column shows each phrase's library number.
        QCOMPARE(w->评语词条列表框->topLevelItemCount(), 20);
        QCOMPARE(w->评语词条列表框->topLevelItem(0)->text(1), QStringLiteral("1"));
        QCOMPARE(w->选择夹1->currentIndex(), 0);
        QVERIFY(HasCaptionHighlight(w->优等生评语范例钮));
        QCOMPARE(w->ChosenExampleKind(), QStringLiteral("优等生评语范例"));
        QCOMPARE(w->范例评语列表框->Model()->rowCount(), 30);
        QVERIFY(w->详细评语编辑框->toPlainText().startsWith(QStringLiteral("    你")));
        // The 小 size matches a 9-point font in the comment boxes.
        QCOMPARE(w->字体组合框->currentText(), QStringLiteral("小"));
        QCOMPARE(w->本学期评语编辑框->font().pointSize(), 9);

        // Another library: its category 1; a click on a caption lists that category.
        ChooseComboItem(w->选择词条库组合框, 1);
        QCOMPARE(w->评语词条列表框->topLevelItemCount(), 20);
        // 标题[2] is category 3, which holds 15 phrases in this library.
        QTest::mouseClick(w->标题[2], Qt::LeftButton);
        QCOMPARE(HighlightedCategory(w), 3);
        QCOMPARE(w->评语词条列表框->topLevelItemCount(), 15);
    }

    void shrunkWindowKeepsItsBars_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("full height") << 575;
        QTest::newRow("under panels at 800 x 600") << 480;
        // A height of 0 is clamped to the window's minimum height, as the first check allows.
        QTest::newRow("smallest") << 0;
    }
    void shrunkWindowKeepsItsBars()
    {
        QFETCH(int, height);
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        w->resize(w->width(), height);
        QCOMPARE(w->height(), qMax(height, w->minimumHeight()));
        // Every bar whole inside the window, one below the other.
        const QRect inside = w->rect();
        // The four bars are listed top to bottom; each must lie wholly inside the window and start
        // below the previous one, with the status bar on the window's bottom edge.
        QWidget *const column[] = {w->外形框12, w->评语底座, w->外形框9, w->状态条1};
        for (int i = 0; i < 4; ++i) {
            const QRect place = column[i]->geometry();
            QVERIFY2(inside.contains(place), qPrintable(column[i]->objectName()));
            if (i > 0)
                QVERIFY2(place.top() > column[i - 1]->geometry().bottom(), qPrintable(column[i]->objectName()));
        }
        QCOMPARE(w->状态条1->geometry().bottom(), inside.bottom());
        for (QWidget *unit : {static_cast<QWidget *>(w->保存评语按钮), static_cast<QWidget *>(w->退出按钮),
                              static_cast<QWidget *>(w->综合评语编辑框), static_cast<QWidget *>(w->本学期评语编辑框)}) {
            // mapTo gives the widget's place in window coordinates; each widget must also fit its
            // own parent, so no panel clips it.
            const QRect place(unit->mapTo(w, QPoint(0, 0)), unit->size());
            QVERIFY2(inside.contains(place) && unit->parentWidget()->rect().contains(unit->geometry()),
                     qPrintable(unit->objectName()));
        }
        // The comment boxes keep room for a few lines.
        QVERIFY(w->本学期评语编辑框->height() >= 4 * w->本学期评语编辑框->fontMetrics().lineSpacing());
    }

    void withoutRightOrClassTheWindowStaysShut()
    {
        CommentFixture f;
        // With rights 0111 the window refuses with the rights message; with 1111 it passes that
        // check and then stops because 班级表 is empty.
        SetRightsString(QStringLiteral("0111"));
        bool opened = false;
        SetModalHandler([&](QDialog *) {
            opened = true;
            return 0;
        });
        OpenCommentEntryWindow();
        QCOMPARE(f.messages.lastText(), QStringLiteral("  抱歉！您没有当前的操作权限！  "));
        SetRightsString(QStringLiteral("1111"));
        ChildFixture::Exec(QStringLiteral("DELETE FROM 班级表"));
        f.messages.clear();
        OpenCommentEntryWindow();
        SetModalHandler({});
        QVERIFY(!f.messages.shown().isEmpty());
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("目前没有班级数据，请先进行校务设置！"));
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("提示"));
        // Neither refusal leaves a comment entry window under the main window.
        QVERIFY(!f.main->findChild<CommentEntryWindow *>());
        Q_UNUSED(opened);
    }

    void phrasesBuildTheTermCommentCategoryByCategory()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        // The box is cleared first so the phrases build onto an empty comment.
        QTest::mouseClick(w->清空按钮, Qt::LeftButton);
        QVERIFY(w->本学期评语编辑框->toPlainText().isEmpty());
        const QString first = w->评语词条列表框->topLevelItem(2)->text(0);
        DoubleClickRow(w->评语词条列表框, 2);
        // The first phrase is indented by four spaces; the next is appended with no separator.
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("    ") + first);
        QCOMPARE(HighlightedCategory(w), 2); // automatic mode moves on
        const QString second = w->评语词条列表框->topLevelItem(0)->text(0);
        DoubleClickRow(w->评语词条列表框, 0);
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("    ") + first + second);

        // Category 7 is followed by category 1.
        QTest::mouseClick(w->标题[6], Qt::LeftButton);
        DoubleClickRow(w->评语词条列表框, 0);
        QCOMPARE(HighlightedCategory(w), 1);

        // Manual mode keeps the category.
        QTest::mouseClick(w->分类操作转换钮, Qt::LeftButton);
        QCOMPARE(w->分类操作转换钮->text(), QStringLiteral("手动选分类"));
        DoubleClickRow(w->评语词条列表框, 0);
        QCOMPARE(HighlightedCategory(w), 1);
        QTest::mouseClick(w->分类操作转换钮, Qt::LeftButton);
        QCOMPARE(w->分类操作转换钮->text(), QStringLiteral("自动转分类"));
        // None of these steps shows a message.
        QVERIFY(f.messages.shown().isEmpty());
    }

    void termCommentIsCutToFourteenLines()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        QStringList lines;
        for (int i = 0; i < 20; ++i)
            lines.append(QStringLiteral("第%1行").arg(i + 1));
        // Twenty lines set at once keep only the first fourteen, and one message is shown.
        w->本学期评语编辑框->setPlainText(lines.join(u'\n'));
        QCOMPARE(w->本学期评语编辑框->toPlainText(), lines.mid(0, 14).join(u'\n'));
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("本学期评语最多输入14行内容！")});

        // A long random comment still fits once cut, and the message comes once.
        f.messages.clear();
        // 2000 characters form one long line that wraps; the cut must leave no more than 14
        // wrapped lines at the viewport width less the document margin on both sides.
        w->本学期评语编辑框->setPlainText(QString(2000, u'好'));
        QCOMPARE(f.messages.shown().size(), 1);
        const QPlainTextEdit *box = w->本学期评语编辑框;
        QVERIFY(WrappedLineCount(box->toPlainText(), box->font(),
                                 box->viewport()->width() - 2 * box->document()->documentMargin())
                <= 14);
        // More than 100 characters remain, so the cut keeps the text that still fits.
        QVERIFY(box->toPlainText().size() > 100);

        // Characters that GBK cannot store never reach the boxes, and the
        // user is told each time some are taken out.
        f.messages.clear();
        // The emoji is outside GBK and is taken out; each box that drops characters shows the
        // message again, so two are counted.
        w->本学期评语编辑框->setPlainText(QStringLiteral("好孩子\U0001F600！"));
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("好孩子！"));
        w->综合评语编辑框->setPlainText(QStringLiteral("\U0001F600综合"));
        QCOMPARE(w->综合评语编辑框->toPlainText(), QStringLiteral("综合"));
        QCOMPARE(f.messages.texts(), QStringList(2, DroppedCharactersMessage()));
        // A text with nothing to drop shows no further message.
        w->综合评语编辑框->setPlainText(QStringLiteral("综合评价"));
        QCOMPARE(f.messages.shown().size(), 2);
    }

    void savingMovesToTheNextChild()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        QCOMPARE(f.Names(), (QStringList{QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三")}));
        // The list is ordered by name; the first row is 李四 (学号 2).
        w->本学期评语编辑框->setPlainText(QStringLiteral("    你真棒。\n第二行"));
        w->综合评语编辑框->clear();
        // Each click appends a block made of the date, 录入的评语：, a blank line and the term comment;
        // the second block follows after a blank line.
        QTest::mouseClick(w->综合评价钮, Qt::LeftButton);
        QTest::mouseClick(w->综合评价钮, Qt::LeftButton);
        const QString dated = DateText(QDate::currentDate()) + QStringLiteral("录入的评语：\n\n    你真棒。\n第二行");
        QCOMPARE(w->综合评语编辑框->toPlainText(), dated + QStringLiteral("\n\n") + dated);
        // Saving writes both boxes with \n stored as \r\n, then moves to the next child in the
        // list and loads that child's empty comment.
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("李四同学的评语已保存！即将录入的是王五同学的评语。"));
        QCOMPARE(StoredComment(2, "本学期评语"), QStringLiteral("    你真棒。\r\n第二行"));
        QCOMPARE(StoredComment(2, "综合评语"),
                 QString(dated + QStringLiteral("\n\n") + dated).replace(u'\n', QStringLiteral("\r\n")));
        QCOMPARE(w->评语姓名列表框->CurrentText(ClassChildColumn::姓名), QStringLiteral("王五"));
        QCOMPARE(w->标签2->text(), QStringLiteral("您正在录入大一班王五同学的评语"));
        QVERIFY(w->本学期评语编辑框->toPlainText().isEmpty());

        // The last child: the short message, the selection stays.
        ChooseShownRow(w->评语姓名列表框, 2);
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("旧的评语"));
        // Clearing only empties the box; the stored comment changes with the save that follows.
        QTest::mouseClick(w->清空按钮, Qt::LeftButton);
        QCOMPARE(StoredComment(1, "本学期评语"), QStringLiteral("旧的评语")); // clearing saves nothing
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("张三同学的评语已保存！"));
        QCOMPARE(StoredComment(1, "本学期评语"), QString());
        QCOMPARE(StoredComment(1, "综合评语"), QStringLiteral("第一行\r\n第二行"));
        QCOMPARE(w->评语姓名列表框->CurrentText(ClassChildColumn::姓名), QStringLiteral("张三"));

        // A child removed meanwhile: nothing is written back, and the user is told.
        ChildFixture::Exec(QStringLiteral("DELETE FROM 学籍表 WHERE 学号 = 1"));
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("  该资料已在其他窗口中被删除，修改没有保存！  "));
        QCOMPARE(ChildFixture::Count(QStringLiteral("SELECT count(*) FROM 学籍表 WHERE 学号 = 1")), 0);
    }

    // Walking a class by 保存评语: a child whose comments were left as they
    // were is not written, and the walk moves on as after a save.
    void unchangedChildIsPassedWithoutWriting()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        // total_changes() counts rows the connection has changed, so an unchanged total after
        // three saves shows that nothing was written.
        const auto writes = [] { return ChildFixture::Count(QStringLiteral("SELECT total_changes()")); };
        const qint64 before = writes();
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton); // 李四, unchanged
        QCOMPARE(f.messages.lastText(), QStringLiteral("李四同学的评语已保存！即将录入的是王五同学的评语。"));
        QCOMPARE(w->评语姓名列表框->CurrentText(ClassChildColumn::姓名), QStringLiteral("王五"));
        QCOMPARE(w->标签2->text(), QStringLiteral("您正在录入大一班王五同学的评语"));
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton); // 王五, unchanged
        QCOMPARE(w->评语姓名列表框->CurrentText(ClassChildColumn::姓名), QStringLiteral("张三"));
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("旧的评语"));
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton); // 张三, the last, unchanged
        QCOMPARE(f.messages.lastText(), QStringLiteral("张三同学的评语已保存！"));
        QCOMPARE(w->评语姓名列表框->CurrentText(ClassChildColumn::姓名), QStringLiteral("张三"));
        QCOMPARE(writes(), before);
        // Passing an unchanged child shows the usual saved message, not the one about having
        // nothing to save.
        QVERIFY(!f.messages.texts().contains(QStringLiteral("没有要保存的修改！")));
    }

    // The question before a comment changed elsewhere is overwritten names
    // the box by the caption the window shows for it.
    void questionNamesTheCommentBox_data()
    {
        QTest::addColumn<bool>("term");
        QTest::addColumn<QString>("caption");
        QTest::newRow("term comment") << true << "本学期评语录入";
        QTest::newRow("overall comment") << false << "综合资料录入";
    }
    void questionNamesTheCommentBox()
    {
        QFETCH(bool, term);
        QFETCH(QString, caption);
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        (term ? w->本学期评语编辑框 : w->综合评语编辑框)->setPlainText(QStringLiteral("本窗口的评语"));
        QVERIFY(term ? SaveChildComments(2, QStringLiteral("别处的评语"), QString())
                     : SaveChildComments(2, QString(), QStringLiteral("别处的评语")));
        f.messages.clear();
        // Answering No keeps the other window's text, so the save ends with the message about
        // having nothing to save.
        f.messages.queueAnswer(MessageAnswer::No);
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton);
        QCOMPARE(f.messages.texts(),
                 (QStringList{caption + QStringLiteral("已在其他窗口中被修改！\r\n您要用本窗口中的内容覆盖吗？"),
                              QStringLiteral("没有要保存的修改！")}));
        QCOMPARE(StoredComment(2, term ? "本学期评语" : "综合评语"), QStringLiteral("别处的评语"));
    }

    void classWithoutChildrenTakesNoComment()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        // Item 1 is 小二班, which has no children; the boxes keep the previous child's text.
        ChooseComboItem(w->评语班级名组合框, 1);
        QCOMPARE(f.messages.lastText(), QStringLiteral("  目前小二班没有学生数据，请选择其它班级！  "));
        QCOMPARE(w->标签2->text(), QStringLiteral("目前小二班没有学生数据，请选择其它班级！"));
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("")); // 李四's, kept
        // Phrases and saves both need a chosen child and ask for one.
        DoubleClickRow(w->评语词条列表框, 0);
        QCOMPARE(f.messages.lastText(), QStringLiteral("请选择要录入评语的学生姓名！"));
        QVERIFY(w->本学期评语编辑框->toPlainText().isEmpty());
        QTest::mouseClick(w->保存评语按钮, Qt::LeftButton);
        QCOMPARE(f.messages.lastText(), QStringLiteral("请选择要录入评语的学生姓名！"));
        // The random entry needs no child.
        QTest::mouseClick(w->随机录入按钮, Qt::LeftButton);
        const QString random = w->本学期评语编辑框->toPlainText();
        QVERIFY(random.startsWith(QStringLiteral("    ")) && random.size() > 40);
    }

    void phrasesAreAddedEditedAndDeletedInPlace()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        // The added phrase goes to the end of category 6 as row 17, becomes current, takes library
        // number 409 and opens in an inline editor showing the placeholder.
        QTest::mouseClick(w->标题[5], Qt::LeftButton); // 分类6, 17 phrases
        w->OnCommentEntryPopupAddPhrase();
        QTreeWidget *list = w->评语词条列表框;
        QCOMPARE(list->topLevelItemCount(), 18);
        QTreeWidgetItem *added = list->currentItem();
        QCOMPARE(added, list->topLevelItem(17));
        QCOMPARE(added->text(1), QStringLiteral("409"));
        auto *editor = list->findChild<QLineEdit *>(QStringLiteral("词条编辑框"));
        QVERIFY(editor);
        QCOMPARE(editor->text(), NewPhrasePlaceholder());

        // Typing is cut at 100 bytes; an empty text is refused and editing restarts.
        editor->clear();
        // Each 好 takes two GBK bytes, so of 60 typed only 50 remain, which is 100 bytes.
        for (int i = 0; i < 60; ++i)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("好"), Qt::NoModifier);
        QCOMPARE(GbkByteLength(editor->text()), 100);
        editor->clear();
        // An empty text is refused: the message is shown, the stored entry keeps the placeholder,
        // and the editor opens again, which the waits below allow time for.
        QTest::keyClick(editor, Qt::Key_Return); // the view commits the edit once events run
        KG_TRY_COMPARE(f.messages.lastText(), QStringLiteral("每条评语的内容不超过100个字符或50个汉字且不能为空！"));
        QCOMPARE(ReadCommentLibraryEntry(409)->内容, NewPhrasePlaceholder());
        QCOMPARE(added->text(0), NewPhrasePlaceholder());
        KG_TRY_VERIFY(list->findChild<QLineEdit *>(QStringLiteral("词条编辑框")));
        editor = list->findChild<QLineEdit *>(QStringLiteral("词条编辑框"));
        // Fifty 乐 make exactly 100 bytes, which is accepted and stored without a further message.
        editor->setText(QString(50, u'乐'));
        QTest::keyClick(editor, Qt::Key_Return);
        KG_TRY_COMPARE(ReadCommentLibraryEntry(409)->内容, QString(50, u'乐'));
        QCOMPARE(f.messages.shown().size(), 1);

        // A paste that the other GBK boxes refuse is refused here too; such a
        // text put in by other means is not taken when the edit ends.
        list->editItem(added, 0);
        KG_TRY_VERIFY(list->findChild<QLineEdit *>(QStringLiteral("词条编辑框")));
        editor = list->findChild<QLineEdit *>(QStringLiteral("词条编辑框"));
        editor->selectAll();
        // The pasted text holds characters the box refuses, so the whole insert is dropped and the
        // editor keeps its text.
        editor->insert(QStringLiteral("甲\n乙\x01丙😀丁한"));
        QCOMPARE(editor->text(), QString(50, u'乐'));
        // setText skips the paste check, so this text reaches the editor and the commit has to
        // turn it away.
        editor->setText(QStringLiteral("甲\n乙丙😀丁한"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return makes the view queue the commit of a text the editor accepts;
        // delivering what is queued runs that commit now, if there is one. A
        // refused text queues nothing: the editor stays open, nothing stored.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(list->findChild<QLineEdit *>(QStringLiteral("词条编辑框")), editor);
        QCOMPARE(ReadCommentLibraryEntry(409)->内容, QString(50, u'乐'));
        QCOMPARE(added->text(0), QString(50, u'乐'));
        QCOMPARE(f.messages.shown().size(), 1);
        // Escape closes the editor that stayed open.
        QTest::keyClick(list->findChild<QLineEdit *>(QStringLiteral("词条编辑框")), Qt::Key_Escape);

        // Modify without a phrase row; then delete, first cancelled.
        list->setCurrentItem(list->topLevelItem(0));
        const QString firstNumber = list->topLevelItem(0)->text(1);
        // With Cancel queued the first delete keeps all 18 rows; the second, with no answer
        // queued, goes ahead.
        f.messages.queueAnswer(MessageAnswer::Cancel);
        w->OnCommentEntryPopupDeletePhrase();
        QCOMPARE(list->topLevelItemCount(), 18);
        w->OnCommentEntryPopupDeletePhrase();
        QCOMPARE(f.messages.lastText(), QStringLiteral("您确定要删除当前选择的评语词条吗？    "));
        QCOMPARE(list->topLevelItemCount(), 17);
        // The deleted phrase is gone from the library, and the row that took its place becomes
        // current.
        QVERIFY(!ReadCommentLibraryEntry(firstNumber.toLongLong()));
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        // With the list empty there is no current phrase, so modify and delete each ask for a
        // selection.
        list->clear();
        w->OnCommentEntryPopupModifyPhrase();
        QCOMPARE(f.messages.lastText(), QStringLiteral("    请选择要编辑修改的评语词条！    "));
        w->OnCommentEntryPopupDeletePhrase();
        QCOMPARE(f.messages.lastText(), QStringLiteral("    请选择要删除的评语词条！    "));
    }

    void examplePageListsCopiesAndSwitches()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        // The switch shows the example page, names the way back, and turns off random entry, which
        // belongs to the phrase page.
        QTest::mouseClick(w->词条范例转换钮, Qt::LeftButton);
        QCOMPARE(w->选择夹1->currentIndex(), 1);
        QCOMPARE(w->词条范例转换钮->text(), QStringLiteral("到单句评语录入"));
        QVERIFY(!w->随机录入按钮->isEnabled());
        QTest::mouseClick(w->后进生评语范例钮, Qt::LeftButton);
        QCOMPARE(w->ChosenExampleKind(), QStringLiteral("后进生评语范例"));
        const CommentLibraryEntry third =
            ReadCommentLibrary(QStringLiteral("小学评语库"), QStringLiteral("后进生评语范例")).at(2);
        // The list shows each example shortened by ExampleListText, at most 70 GBK bytes; a double
        // click copies the full text, indented, into the detail box and the term comment.
        QCOMPARE(Column(w->范例评语列表框, ExampleColumn::范例).value(2), ExampleListText(third.范例));
        QVERIFY(GbkByteLength(Column(w->范例评语列表框, ExampleColumn::范例).value(2)) <= 70);
        DoubleClickRow(w->范例评语列表框, 2);
        QCOMPARE(w->详细评语编辑框->toPlainText(), QStringLiteral("    ") + third.范例);
        QCOMPARE(w->本学期评语编辑框->toPlainText(), QStringLiteral("    ") + third.范例);

        // The other library lists its 优等生 examples whatever was chosen.
        ChooseComboItem(w->选择范例库组合框, 1);
        QCOMPARE(w->ChosenExampleKind(), QStringLiteral("优等生评语范例"));
        QCOMPARE(w->范例评语列表框->Model()->rowCount(), 20);
        QTest::mouseClick(w->词条范例转换钮, Qt::LeftButton);
        QCOMPARE(w->选择夹1->currentIndex(), 0);
        QVERIFY(w->随机录入按钮->isEnabled());
    }

    void examplesAreAddedModifiedAndDeleted()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        QTest::mouseClick(w->中等生评语范例钮, Qt::LeftButton);
        ListView *list = w->范例评语列表框;

        WithExampleDialog(
            [](CommentExampleWindow *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("编辑评语范例"));
                QCOMPARE(d->分组框1->title(), QStringLiteral("添加评语范例"));
                QVERIFY(d->编辑框1->toPlainText().isEmpty());
                // Twenty lines are cut to fourteen, i.e. 13 line breaks, with the message checked
                // after the dialog closes.
                d->编辑框1->setPlainText(QStringList(20, QStringLiteral("行")).join(u'\n'));
                QCOMPARE(d->编辑框1->toPlainText().count(u'\n'), 13);
                // The leading spaces are not stored; the detail box then shows the example with
                // four spaces of indent.
                d->编辑框1->setPlainText(QStringLiteral("  新范例：你每天都在进步。"));
                QTest::mouseClick(d->按钮1, Qt::LeftButton);
            },
            [w] { w->OnCommentEntryPopupAddExample(); });
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("评语最多输入14行内容！")});
        // The new example is appended as row 30 of 31 and becomes current.
        QCOMPARE(list->Model()->rowCount(), 31);
        QCOMPARE(list->currentIndex().row(), 30);
        QCOMPARE(w->详细评语编辑框->toPlainText(), QStringLiteral("    新范例：你每天都在进步。"));
        const qint64 number = *w->CurrentExampleNumber();
        QCOMPARE(ReadCommentLibraryEntry(number)->类别, QStringLiteral("中等生评语范例"));
        QCOMPARE(ReadCommentLibraryEntry(number)->范例, QStringLiteral("新范例：你每天都在进步。"));

        WithExampleDialog(
            [](CommentExampleWindow *d) {
                QCOMPARE(d->分组框1->title(), QStringLiteral("修改评语范例"));
                // The modify dialog opens on the detail box text, indent included.
                QCOMPARE(d->编辑框1->toPlainText(), QStringLiteral("    新范例：你每天都在进步。"));
                d->编辑框1->setPlainText(QStringLiteral("    改过了。") + QString(50, u'长'));
                QTest::mouseClick(d->按钮1, Qt::LeftButton);
            },
            [w] { w->OnCommentEntryPopupModifyExample(); });
        const QString changed = QStringLiteral("改过了。") + QString(50, u'长');
        QCOMPARE(ReadCommentLibraryEntry(number)->范例, changed);
        // The list row shows the first 70 GBK bytes of the changed example while the library keeps
        // all of it.
        QCOMPARE(list->CurrentText(ExampleColumn::范例), GbkLeft(changed, 70));
        QCOMPARE(w->详细评语编辑框->toPlainText(), QStringLiteral("    ") + changed);

        // Cancel saves nothing.
        WithExampleDialog(
            [](CommentExampleWindow *d) {
                d->编辑框1->setPlainText(QStringLiteral("不要"));
                // 按钮2 closes the dialog without saving.
                QTest::mouseClick(d->按钮2, Qt::LeftButton);
            },
            [w] { w->OnCommentEntryPopupModifyExample(); });
        QCOMPARE(ReadCommentLibraryEntry(number)->范例, changed);

        // Deleting the last row makes the row above current; the first row, the new first.
        w->OnCommentEntryPopupDeleteExample();
        QCOMPARE(f.messages.lastText(), QStringLiteral("您确定要删除当前选择的评语范例吗？    "));
        QVERIFY(!ReadCommentLibraryEntry(number));
        QCOMPARE(list->Model()->rowCount(), 30);
        // After the appended row is deleted, row 29, the one above it, is current.
        QCOMPARE(list->currentIndex().row(), 29);
        ChooseShownRow(list, 0);
        // The key of row 1 is taken before the delete, because that row becomes the new first.
        const qint64 second = list->Model()->Key(list->RowAt(1));
        w->OnCommentEntryPopupDeleteExample();
        QCOMPARE(*w->CurrentExampleNumber(), second);
        QCOMPARE(w->详细评语编辑框->toPlainText(), QStringLiteral("    ") + ReadCommentLibraryEntry(second)->范例);

        // Deleting the only row leaves the detail box as it was.
        ChildFixture::Exec(QStringLiteral("DELETE FROM 评语表 WHERE 类别 = '中等生评语范例' AND 编号 <> ?"), {second});
        QTest::mouseClick(w->中等生评语范例钮, Qt::LeftButton);
        QCOMPARE(list->Model()->rowCount(), 1);
        const QString detail = w->详细评语编辑框->toPlainText();
        w->OnCommentEntryPopupDeleteExample();
        QCOMPARE(list->Model()->rowCount(), 0);
        QCOMPARE(w->详细评语编辑框->toPlainText(), detail);
        // With no row left, modify and delete each ask for a selection.
        w->OnCommentEntryPopupModifyExample();
        QCOMPARE(f.messages.lastText(), QStringLiteral("请选择要修改的范例评语！"));
        w->OnCommentEntryPopupDeleteExample();
        QCOMPARE(f.messages.lastText(), QStringLiteral("    请选择要删除的评语范例！    "));
    }

    void colourSchemesAndFontSizes()
    {
        CommentFixture f;
        CommentEntryWindow *w = f.Open();
        QVERIFY(w);
        // Scheme 2 paints the boxes, the list text and the base panel; font size item 3 is 12
        // points.
        ChooseComboItem(w->方案组合框, 2);
        QCOMPARE(w->本学期评语编辑框->palette().color(QPalette::Base), QColor(0, 96, 192));
        QCOMPARE(w->范例评语列表框->palette().color(QPalette::Text), QColor(255, 255, 255));
        QCOMPARE(w->评语底座->palette().color(QPalette::Window), QColor(0, 96, 192));
        ChooseComboItem(w->字体组合框, 3);
        QCOMPARE(w->评语姓名列表框->font().pointSize(), 12);
        QCOMPARE(w->详细评语编辑框->font().pointSize(), 12);
    }
};

KG_TEST(CommentEntryWindowTest)
#include "CommentEntryWindowTest.moc"
