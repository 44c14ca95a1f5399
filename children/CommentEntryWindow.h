#pragma once
// The comment workshop: a class and one of its children, the term comment
// composed from library phrases or whole examples, and the overall comment
// to which a dated term comment is added; both are saved to the child's row.
#include "core/FieldBaseline.h"
#include "core/ListModel.h"
#include "platform/Database.h"

#include <QDialog>
#include <optional>

class ListView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class RecordListModel;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The main menu's "智能评语录入": rights test (right 1), then the window,
// modal over the main window. Without a class the school settings open.
void OpenCommentEntryWindow();

// Keeps a multi-line comment box storable: characters outside GBK are
// refused, and with `maxLines` > 0, a text that takes more than `maxLines`
// displayed lines is cut back from its end to `maxLines`, `message` is shown
// once and the caret goes to the end. `busy` guards the box's own change
// notification while its text is replaced. True when it cut lines.
bool KeepCommentBoxInLimits(QPlainTextEdit *box, int maxLines, const QString &message, bool &busy);

// Gives a caption control the highlight background (light green) or none.
void SetCaptionHighlight(QLabel *caption, bool on);
bool HasCaptionHighlight(const QLabel *caption);

class CommentEntryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CommentEntryWindow(QWidget *parent = nullptr);

    // The opening; false when there is no class and the window must not show.
    ReadResult OnCommentEntryCreated();

    void LoadCommentChildList();
    void LoadChildComments();
    void TrimTermComment();
    void LoadPhrases();
    void LoadExamples(const QString &kind);

    void OnCommentEntryClassSelected();
    void OnCommentEntryChildSelected();
    // After a change elsewhere: the classes, the class's children and the
    // shown child's comments follow the data; the class and child shown stay
    // while they exist, and a comment box the user has typed in keeps its text.
    void RefreshFromStore();
    void OnCommentEntryTermCommentChanged();
    void OnCommentEntryPhraseLibrarySelected();
    void OnCommentEntryCategoryClicked(int category); // 标题1 .. 标题7
    void OnCommentEntryCategoryModeClicked();
    void OnCommentEntryPhraseDoubleClicked();
    void OnCommentEntryRandomClicked();
    void OnCommentEntryPhraseRightClicked(const QPoint &pos);
    void OnCommentEntryPopupModifyPhrase();
    void OnCommentEntryPopupAddPhrase();
    void OnCommentEntryPopupDeletePhrase();
    void OnCommentEntryPhraseItemEdited(QLineEdit *editor);
    void OnCommentEntryPhraseEditFinished(QTreeWidgetItem *item);

    void OnCommentEntryPhraseExampleModeClicked();
    void OnCommentEntryExampleLibrarySelected();
    void OnCommentEntryExampleKindClicked(int kind); // 0 优等生, 1 中等生, 2 后进生
    void OnCommentEntryExampleSelected();
    void OnCommentEntryExampleDoubleClicked();
    void OnCommentEntryExampleRightClicked(const QPoint &pos);
    void OnCommentEntryPopupAddExample();
    void OnCommentEntryPopupModifyExample();
    void OnCommentEntryPopupDeleteExample();

    void OnCommentEntryOverallCommentClicked();
    void OnCommentEntrySaveClicked();
    void OnCommentEntryClearClicked();
    void OnCommentEntryExitClicked();
    void OnCommentEntryDeactivated();
    void OnCommentEntryColorSchemeSelected(int index);
    void OnCommentEntryFontSizeSelected(int index);

    // The example kind whose caption carries the highlight, tested in the
    // order 优等生, 中等生, 后进生; empty when none does.
    QString ChosenExampleKind() const;
    // The 编号 of the example list's current row.
    std::optional<qint64> CurrentExampleNumber() const;
    // After an example was added: list `kind` again and make its last row
    // current. After one was modified: the list follows the library and the
    // current row stays.
    void ShowAddedExample(const QString &kind);
    void ShowModifiedExample();

    QFrame *外形框1 = nullptr; // title band across the top, holds 标签2
    QLabel *标签2 = nullptr;   // the title line: the class and the child whose comments are entered
    QFrame *外形框3 = nullptr; // holds 标签1 and the class combo
    QLabel *标签1 = nullptr;   // "选择", before the class combo
    QComboBox *评语班级名组合框 = nullptr;
    ListView *评语姓名列表框 = nullptr; // the children of the class, keyed by 学号
    QTabWidget *选择夹1 = nullptr;      // tab bar hidden; page 0 the phrases, page 1 the examples
    QFrame *外形框11 = nullptr;         // phrase bar: library combo, mode button and the category captions
    QComboBox *选择词条库组合框 = nullptr;
    QPushButton *分类操作转换钮 = nullptr;
    QLabel *标题[7] = {}; // 标题1 .. 标题7: the seven phrase categories; a click lists that category
    // The phrases of a category: edited in place, row by row, by this
    // window's user, who alone writes them while the modal window is open.
    QTreeWidget *评语词条列表框 = nullptr;
    QFrame *外形框4 = nullptr; // example bar: library combo and the three example kinds
    QComboBox *选择范例库组合框 = nullptr;
    QLabel *优等生评语范例钮 = nullptr;
    QLabel *中等生评语范例钮 = nullptr;
    QLabel *后进生评语范例钮 = nullptr;
    ListView *范例评语列表框 = nullptr; // the examples of the kind chosen, keyed by 编号
    QLabel *标签8 = nullptr;            // "当前评语详细内容↓", over the detail box
    QLabel *标签9 = nullptr;            // "↓", at the right end of the detail caption
    QFrame *外形框5 = nullptr;          // holds the detail box 详细评语编辑框
    QPlainTextEdit *详细评语编辑框 = nullptr;
    QFrame *外形框12 = nullptr; // button bar between the lists and the two comment boxes
    QLabel *标签3 = nullptr;    // "综合资料录入：", before 综合评价钮
    QPushButton *综合评价钮 = nullptr;
    QLabel *标签4 = nullptr; // "本学期评语录入：", before the term-comment buttons
    QPushButton *词条范例转换钮 = nullptr;
    QPushButton *随机录入按钮 = nullptr;
    QPushButton *清空按钮 = nullptr;
    QFrame *评语底座 = nullptr;
    QPlainTextEdit *综合评语编辑框 = nullptr;
    QPlainTextEdit *本学期评语编辑框 = nullptr;
    QFrame *外形框9 = nullptr; // bottom bar: colour scheme, font size, save and exit
    QLabel *标签10 = nullptr;  // "配色方案：", before 方案组合框
    QComboBox *方案组合框 = nullptr;
    QLabel *标签7 = nullptr; // "字体大小：", before 字体组合框
    QComboBox *字体组合框 = nullptr;
    QPushButton *保存评语按钮 = nullptr;
    QPushButton *退出按钮 = nullptr;
    QStatusBar *状态条1 = nullptr; // one fixed hint on how phrases are entered and edited
    QMenu *评语菜单 = nullptr;
    QMenu *范例菜单 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The smallest height: the lists, the bars and a few lines of comments.
    static constexpr int LeastHeight = 470;
    QLabel *KindCaption(int kind) const;
    void ShowNoChildrenTitle();
    // Makes the example at model row `row` current and shows it in full.
    void SelectExampleRow(int row);
    // The examples of `kind` of the library chosen, as the list shows them.
    ListRows ReadExampleRows(const QString &kind) const;

    QStringList ShownComments() const;
    // The two boxes (term, overall) by the captions the window shows for them.
    QStringList CommentCaptions() const;
    void ShowComments(const QStringList &comments);
    // The stored comments of child `number` (term, overall); nothing when the
    // child is no longer at school.
    static std::optional<QStringList> StoredComments(qint64 number);
    qint64 ShownChildNumber() const;

    RecordListModel *m_children = nullptr; // the children of m_loadedClass
    RecordListModel *m_examples = nullptr;
    QString m_loadedClass;    // the class whose children the list shows
    qint64 m_loadedChild = 0; // the child whose comments the boxes were loaded with
    FieldBaseline m_comments; // the two comments as loaded
    int m_phraseCategory = 1; // 1 .. 7: the phrase category listed
    bool m_trimming = false;
    bool m_trimmingOverall = false;
};
