#pragma once
// The window in which a child is registered (add mode) or changed (modify
// mode): one class at a time, its list of children, the fields of one child
// with photo and comments, the class's statistics and fee total.
#include "children/ChildRecords.h"
#include "core/EditMode.h"
#include "finance/ClassFees.h"
#include "widgets/BoundRecord.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/WindowPieces.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

class ListView;
class RecordListModel;

// Opens the window for `mode` after the rights test (add: right 1, modify:
// right 4). The add window is modal, the modify window modeless; both are
// owned by the main window.
void OpenChildEditWindow(EditMode mode);

// The items of the two relation combos.
QStringList RelationItems();

// The caption of the detail kept in `value` (the number's for none), as the
// child window shows it beside its box; the view page names the details alike.
const char16_t *ChildFieldCaption(QString ChildRecord::*value);
// The caption of that detail on the printed card.
QString ChildCardCaption(QString ChildRecord::*value);

// Most lines the term comment may take.
constexpr int TermCommentLineLimit = 14;

class ChildEditWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ChildEditWindow(QWidget *parent = nullptr, EditMode mode = EditMode::Add);
    ~ChildEditWindow() override; // OnChildEditDestroying

    // The opening; false when there is no class and the window must not show.
    ReadResult OnChildEditCreated();
    EditMode Mode() const { return m_mode; }
    // A save happened since the window opened.
    bool DataChanged() const { return m_dataChanged; }

    // Reads the children of the class the combo shows. The list of the class
    // it already holds follows the data by 学号 (its current row and scroll
    // stay); another class's list starts afresh. False (with a message,
    // unless refreshing) when the list cannot be read; the list and the
    // counts then stay as they were.
    bool LoadChildEditNameList();
    void LoadChildEditFees();
    const ClassFees &Fees() const { return m_fees; }
    void LoadChildEditRecord();
    void ClearChildEditFields();
    // Stored children, classes or fees changed (or the user chose the class
    // already shown): the class list, the children of the class and its fees
    // are read again. The child shown stays, by its 学号, and so does what
    // the user typed for it: the boxes the user has not changed take the
    // stored values. A child moved to another class takes the window along
    // to that class. A child that left, graduated or was deleted stays in
    // the boxes while they hold typed text, and the user is told once where
    // it went; with nothing typed the class's first child is shown.
    void OnStoredChildrenChanged();

    void OnChildEditClassSelected();
    void OnChildEditNameListSelected();
    void OnChildEditNumberChanged();
    void OnChildEditSaveClicked();
    void OnChildEditExitClicked();
    void OnChildEditChoosePhotoClicked();
    void OnChildEditDeletePhotoClicked();
    void OnChildEditTermCommentTabClicked();
    void OnChildEditOverallCommentTabClicked();
    void OnChildEditClearCommentClicked();
    void OnChildEditTermCommentChanged();
    // The two fee buttons; their work belongs to fee collection and the receipt.
    void OnChildEditConfirmFeeClicked();
    void OnChildEditPrintReceiptClicked();

    // Takes the picture file `path` as the photo; false (with a message)
    // when it is missing, too large or not a picture.
    bool TakePhotoFile(const QString &path);
    QByteArray PhotoBytes() const { return m_photo; }
    void SetPhoto(const QByteArray &bytes);

    // Tests replace the open-file dialog of the photo button.
    using FileChooser = std::function<QString(QWidget *)>;
    static void SetPhotoFileChooser(FileChooser chooser);

    // Largest photo file taken.
    static constexpr qint64 MaxPhotoBytes = MaxPhotoFileBytes;

    QString StatusText(int part) const;

    QFrame *外形框1 = nullptr; // title band across the top, holds 窗口标题标签
    QLabel *窗口标题标签 = nullptr;
    QWidget *底座2 = nullptr; // the body: every field, list and comment unit
    QLineEdit *学号编辑框 = nullptr;
    QLineEdit *姓名编辑框 = nullptr;
    QComboBox *性别组合框 = nullptr;
    QComboBox *民族组合框 = nullptr;
    DateBox *出生日期框 = nullptr;
    DateBox *入学日期框1 = nullptr; // 入学日期: the enrolment date
    QLabel *所在班级 = nullptr;
    DateBox *入学日期框2 = nullptr; // 到期日期: the date the fees are paid up to
    QLineEdit *住址编辑框 = nullptr;
    QLineEdit *住宅电话编辑框 = nullptr;
    QLineEdit *籍贯编辑框 = nullptr;
    QLineEdit *户籍编辑框 = nullptr;
    QComboBox *家长组合框1 = nullptr; // 家长A: the first guardian's relation ("父亲" at first)
    QLineEdit *父亲编辑框 = nullptr;
    QLineEdit *父亲单位编辑框 = nullptr;
    QLineEdit *父电话编辑框 = nullptr;
    QComboBox *家长组合框2 = nullptr; // 家长B: the second guardian's relation ("母亲" at first)
    QLineEdit *母亲编辑框 = nullptr;
    QLineEdit *母亲单位编辑框 = nullptr;
    QLineEdit *母电话编辑框 = nullptr;
    QLabel *学生照片 = nullptr;
    QWidget *图片框1 = nullptr; // holds the comment heading, the input hint and the two comment boxes
    QLabel *评语标题标签 = nullptr;
    QLabel *输入提示标签 = nullptr;
    QPlainTextEdit *本学期评语编辑框 = nullptr;
    QPlainTextEdit *综合评价编辑框 = nullptr;
    QComboBox *学生班级组合框 = nullptr;
    ListView *学生姓名列表框 = nullptr; // the children of the class shown, keyed by 学号
    QLabel *学费统计标签 = nullptr;
    QFrame *外形框2 = nullptr; // bottom band: the count, 保存数据钮1, 保存数据钮 and 退出钮
    QLabel *学生统计标签 = nullptr;
    QPushButton *保存数据钮 = nullptr;
    QPushButton *退出钮 = nullptr;
    QPushButton *保存数据钮2 = nullptr; // "确认收费": books the child's class fee as an income row
    QPushButton *保存数据钮1 = nullptr; // "打印收据": opens the receipt of the child shown
    QPushButton *选择照片钮 = nullptr;
    QPushButton *删除照片钮 = nullptr;
    QPushButton *本学期评语钮 = nullptr;
    QPushButton *综合评价钮 = nullptr;
    QPushButton *清除评语钮 = nullptr;
    QStatusBar *状态条1 = nullptr; // three parts: the user, the activity, a hint

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The child that 确认收费 and 打印收据 act on.
    struct FeeChild
    {
        QString number;
        QString name;
        QString className;
        std::optional<QDate> entryDate;
        std::optional<QDate> paidUpDate;
    };
    // The child just added until a box changes, otherwise the boxes.
    FeeChild FeeChildNow() const;
    void ForgetSavedChildOnChange();

    void BuildUnits();
    void BuildNavigation();
    void OnChildEditMoved(); // the layout
    void SetNumberBoxReadOnly(bool readOnly);
    void ProposeNextNumber();
    void RefreshStatistics();
    void SelectNameRow(qint64 number);
    // Shows `found` in every box and binds the window to it.
    void TakeUpChild(const FoundChild &found);
    // Shows `found` in the boxes the user has not changed; typed text stays.
    void MergeFoundChild(const FoundChild &found);
    // The heading names the child bound and where it is.
    void ShowBoundHeading();
    // The user typed something for the child bound that is not stored.
    bool HasTypedChanges() const;
    // The class of the add window's list followed a change elsewhere.
    void RefreshAddWindow();
    ChildRecord RecordFromFields() const;
    // Puts `c` into the boxes, leaving alone a box that already shows its value.
    void ShowRecord(const ChildRecord &c);
    // The register columns as the boxes give them now.
    SqlValues ShownValues() const;
    // The fees of `className` as stored; false (with a message, unless
    // refreshing) when they cannot be read, and then zero fees.
    bool ReadFeesOf(const QString &className, ClassFees *fees);
    // The fees of `child`'s class as stored now, shown when that is the
    // class shown; false as ReadFeesOf.
    bool ReadFeesNow(const FeeChild &child, ClassFees *fees);
    void ShowFees(const ClassFees &fees);
    // The name is given and every box within its limit; a message otherwise.
    bool FieldsAcceptable();
    void SaveNewChild();
    void SaveChangedChild();
    void ShowPhoto();
    bool TermCommentShown() const;
    void KeepGbkOnly(QPlainTextEdit *box);

    QLabel *m_statusParts[3] = {};
    QList<QLabel *> m_fieldLabels;
    QList<QWidget *> m_fieldUnits;
    QList<QLabel *> m_parentLabels;
    QList<QLabel *> m_relationLabels;
    QHash<QObject *, FocusHop> m_navigation;
    QByteArray m_photo;
    // The child the boxes hold, by its 学号 (modify mode): what is typed
    // belongs to this child wherever it goes (at school, graduated, left).
    BoundRecord<ChildTable, ChildRecord> m_bound{
        ChildRegisterFields(),
        {u"同学", ChildTable::AtSchool, {{{ChildTable::Graduated, u"毕业"}, {ChildTable::Left, u"离校"}}}}};
    RecordWhereabouts m_whereabouts;
    // After an add: the child just stored, whose fee may be booked and whose
    // receipt printed while the boxes wait empty for the next child.
    std::optional<FeeChild> m_savedChild;
    bool m_cuttingComment = false;
    EditMode m_mode;
    ClassFees m_fees; // of the class shown: what 确认收费 books and the receipt lists
    bool m_dataChanged = false;
    // The class whose children the list shows.
    QString m_shownClass;
    // The children of the class the list holds (m_listClass), as read.
    RecordListModel *m_names = nullptr;
    QString m_listClass;
    // A refresh is running: it shows no message box.
    bool m_refreshing = false;
};
