#pragma once
// The window in which teachers on duty are added (add mode, one after the
// other) or changed (modify mode): the sixteen details, the photo, the resume
// and the other information, beside the list of the teachers on duty.
#include "core/EditMode.h"
#include "staff/TeacherRecords.h"
#include "widgets/BoundRecord.h"
#include "widgets/ChangedElsewhere.h"
#include "widgets/NameList.h"
#include "widgets/WindowPieces.h"

#include <QDialog>
#include <QHash>
#include <optional>

class ListView;
class RecordListModel;

// Opens the window for `mode` after the test of right 2; modal, owned by the
// main window.
void OpenTeacherEditWindow(EditMode mode);

// The items of the window's lists.
QStringList TeacherEducationItems();
QStringList TeacherPoliticalItems();
QStringList TeacherTitleItems();
QStringList TeacherPostItems();
// Most lines the resume may take.
constexpr int ResumeLineLimit = 19;
// The caption of the detail kept in `value`, as the teacher window shows it
// beside its box (empty for none); the view page names the details alike.
const char16_t *TeacherFieldCaption(QString TeacherRecord::*value);
// The caption of that detail on the printed card.
QString TeacherCardCaption(QString TeacherRecord::*value);

class TeacherEditWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TeacherEditWindow(QWidget *parent = nullptr, EditMode mode = EditMode::Add);
    ~TeacherEditWindow() override; // OnTeacherEditDestroying

    // The opening; false when the window must close at once.
    bool OnTeacherEditCreated();
    EditMode Mode() const { return m_mode; }
    // The 编号 the next teacher added gets.
    qint64 NextTeacherNumber() const { return m_nextNumber; }
    // A save happened since the window opened.
    bool DataChanged() const { return m_dataChanged; }

    void LoadTeacherEditNameList();
    void LoadTeacherEditRecord();
    // Stored teachers changed: the name list is read again. The teacher shown
    // stays, by its 编号, and so does what the user typed for it: the boxes
    // the user has not changed take the stored values. A teacher who retired,
    // was transferred or was deleted stays in the boxes while they hold typed
    // text, and the user is told once where the teacher went; with nothing
    // typed the first teacher is shown.
    void OnStoredTeachersChanged();
    void FillBlankTeacherEditFields();

    void OnTeacherEditSaveClicked();
    void OnTeacherEditNameListSelected();
    void OnTeacherEditChoosePhotoClicked();
    void OnTeacherEditDeletePhotoClicked();
    void OnTeacherEditClearTextClicked();
    void OnTeacherEditResumeTabClicked();
    void OnTeacherEditOtherInfoTabClicked();
    void OnTeacherEditResumeChanged();
    void OnTeacherEditExitClicked();

    QByteArray PhotoBytes() const { return m_photo; }
    void SetPhoto(const QByteArray &bytes);
    QString StatusText(int part) const;

    QFrame *外形框2 = nullptr; // title band across the top, holds 窗口标题标签
    QLabel *窗口标题标签 = nullptr;
    QWidget *底座2 = nullptr;  // the body: every field, the photo, the resume boxes and the name list
    QFrame *外形框1 = nullptr; // bottom band: the count, 保存数据钮 and 退出钮
    QLabel *教员统计标签 = nullptr;
    QPushButton *保存数据钮 = nullptr;
    QPushButton *退出钮 = nullptr;
    QStatusBar *状态条1 = nullptr; // three parts: the user, the activity, a hint
    QLineEdit *教员姓名编辑框 = nullptr;
    QComboBox *教员性别组合框 = nullptr;
    QComboBox *教员民族组合框 = nullptr;
    DateBox *教员出生日期框 = nullptr;
    QComboBox *教员学历组合框 = nullptr;
    QComboBox *教员政治组合框 = nullptr;
    DateBox *教员参加工作日期框 = nullptr;
    DateBox *教员调入日期框 = nullptr;
    QComboBox *教员职称组合框 = nullptr;
    QComboBox *教员职务组合框 = nullptr;
    QLineEdit *教员身份证编辑框 = nullptr;
    QLineEdit *教员手机编辑框 = nullptr;
    QLineEdit *教员家庭住址编辑框 = nullptr;
    QLineEdit *教员住宅电话编辑框 = nullptr;
    QLineEdit *教员籍贯编辑框 = nullptr;
    QLineEdit *教员户籍编辑框 = nullptr;
    QLabel *教员照片 = nullptr;
    QPushButton *选择照片钮 = nullptr;
    QPushButton *删除照片钮 = nullptr;
    QPushButton *个人简历钮 = nullptr;
    QPushButton *其它资料钮 = nullptr;
    QPushButton *清除内容钮 = nullptr;
    QLabel *操作提示标签 = nullptr;
    QWidget *简历底座 = nullptr;
    QLabel *简历标题标签 = nullptr;
    QLabel *输入提示标签 = nullptr;
    QPlainTextEdit *简历编辑框 = nullptr;
    QPlainTextEdit *其它资料编辑框 = nullptr;
    ListView *教员姓名列表框 = nullptr; // the teachers on duty, keyed by 编号

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildUnits();
    void BuildNavigation();
    void OnTeacherEditMoved(); // takes the main window along, then the layout
    void ClearForNextTeacher();
    void RefreshStatistics(const QString &prefix);
    TeacherRecord RecordFromFields() const;
    bool FieldsStorable();
    void SelectTeacher(qint64 number);
    // Puts `t` into the boxes, leaving alone a box that already shows its value.
    void ShowRecord(const TeacherRecord &t);
    // Shows `found` in every box and binds the window to it.
    void TakeUpTeacher(const FoundTeacher &found);
    // Shows `found` in the boxes the user has not changed; typed text stays.
    void MergeFoundTeacher(const FoundTeacher &found);
    void ShowBoundHeading();
    SqlValues ShownValues() const;
    bool HasTypedChanges() const;
    void SaveNewTeacher();
    void SaveChangedTeacher();
    bool ResumeShown() const;
    void KeepGbkOnly(QPlainTextEdit *box);
    void BuildFieldBoxes(bool longTexts);
    QPlainTextEdit *ShownTextPage() const;

    QLabel *m_statusParts[3] = {};
    QList<QLabel *> m_fieldLabels;
    QList<QWidget *> m_fieldUnits;
    QHash<QObject *, FocusHop> m_navigation;
    QByteArray m_photo;
    bool m_cuttingText = false;
    EditMode m_mode;
    // The teachers on duty as read; the list follows changes by 编号.
    RecordListModel *m_names = nullptr;
    // The teacher the boxes were loaded from, by 编号: what is typed belongs
    // to this teacher wherever it goes (on duty, retired, transferred).
    BoundRecord<TeacherTable, TeacherRecord> m_bound{
        TeacherDetailFields(),
        {u"同志", TeacherTable::OnDuty, {{{TeacherTable::Retired, u"退休"}, {TeacherTable::Transferred, u"调离"}}}}};
    RecordWhereabouts m_whereabouts;
    qint64 m_nextNumber = 0;
    bool m_dataChanged = false;
};
