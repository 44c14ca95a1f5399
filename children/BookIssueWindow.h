#pragma once
// 幼儿发书: which of up to ten textbooks were handed out to a child. The
// records live in the record store data/datsj.edb (field 1 the child's name,
// field N + 1 the name of textbook N when it was issued); the ten textbook
// names live in the INI file data/sjpz.edb, section 教材名称.
#include "core/ListModel.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ListView;

// data/sjpz.edb
QString TextbookNamesFile();
// Keys 教材1 .. 教材10 of section 教材名称; a missing key reads as empty text.
QStringList ReadTextbookNames();
// Writes the ten names through one save of the file; false when it failed.
[[nodiscard]] bool WriteTextbookNames(const QStringList &names);

// One record of the store: the child's name and the ten textbook fields.
// Every record of the store in record order: its number (记录号) and field 1
// (姓名); not read (ok false) when the store is not open.
ListRows ReadBookIssueList();
// Appends a record, or rewrites record `recordNumber` when it is not 0;
// false when a write failed.
[[nodiscard]] bool StoreBookIssue(int recordNumber, const QString &name, const QStringList &textbooks);

class BookIssueWindow : public QDialog
{
    Q_OBJECT
public:
    BookIssueWindow();

    void OnBookIssueCreated();
    void OnBookIssueClassSelected();
    void OnBookIssueChildSelected();
    void OnBookIssueRecordSelected();
    void OnBookIssueTextbookClicked(int n); // n = 1 .. 10
    void OnBookIssueAddOrSaveClicked();
    void OnBookIssueSettingsClicked();
    void OnBookIssueSaveTextbooksClicked();

    void LoadTextbookNames();
    void LoadBookIssueRecords();
    // After a change elsewhere: the classes, the children offered, the
    // issue records and the textbook names follow the data; the class
    // shown, the name typed or chosen and the ticks of the form stay.
    void RefreshFromStore();

    QTabWidget *选择夹1 = nullptr;        // tab bar hidden; page 0 the issues, page 1 the textbook names
    QLabel *标签1 = nullptr;              // "请选择班级："
    QComboBox *组合框1 = nullptr;         // the class whose children 组合框2 offers
    QLabel *标签2 = nullptr;              // "请选择幼儿："
    QComboBox *组合框2 = nullptr;         // the child; its text is the name the record stores
    QGroupBox *分组框1 = nullptr;         // holds the ten textbook tick boxes
    std::array<QCheckBox *, 11> 选择框{}; // 选择框1 .. 选择框10 at 1 .. 10: ticked = textbook n issued
    ListView *超级列表框1 = nullptr;      // every issue record by its name, keyed by the record number
    QPushButton *按钮2 = nullptr;         // "设置": switches to the textbook-name page and back
    QPushButton *按钮1 = nullptr;         // "添加" appends an issue record, "保存" rewrites the selected one
    QGroupBox *分组框2 = nullptr;         // holds 标签3 and the ten textbook-name boxes
    QLabel *标签3 = nullptr;              // "设置教材名称："
    // The textbook names while page 1 is shown; hidden on page 0 they hold the
    // issue form: box n holds textbook n's name while it is to be recorded as issued.
    std::array<QLineEdit *, 11> 编辑框{}; // 编辑框1 .. 编辑框10 at 1 .. 10
    QPushButton *按钮3 = nullptr;         // "保存": saves the ten textbook names

private:
    // Empties the ten boxes, unticks the ten tick boxes and captions 按钮1 "添加".
    void ClearIssueForm();
    QStringList BoxTexts() const;
    void FillIssueRecords();
    void FillChildNames();

    QString m_loadedClass; // the class whose children 组合框2 offers
    RecordListModel *m_records = nullptr;

    int m_selectedRecord = 0;    // the record that "保存" rewrites
    QStringList m_textbookNames; // the names the ten tick boxes show
};

// Tool-bar button "幼儿发书": opens the window (not modal, no owner), or
// brings forward the one already open. Returns it.
BookIssueWindow *OpenBookIssueWindowCommand();
