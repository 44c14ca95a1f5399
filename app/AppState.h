#pragma once
// The program's one record of global state.
#include "platform/Database.h"
#include "platform/PrintSettings.h"

#include <QString>
#include <array>
#include <memory>

class QWidget;
class QLabel;

struct ReceiptDigits
{
    quint8 Hundreds = 0;
    quint8 Tens = 0;
    quint8 Units = 0;
};

struct AppState
{
    QString SalaryFile;
    QString ListMode;
    int DialogMode = 0;
    int MaleCount = 0;
    int FemaleCount = 0;
    RecordSet CurrentRecordSet;
    int EditMode = 0;
    bool ListIsSearchResult = false;
    int SortDirection = 0;
    int SortColumn = 0;
    bool ReloginActive = false;
    std::unique_ptr<::PrintSettings> PrintSettings;
    bool ChildDataChanged = false;
    int HighlightedRow = 0;
    std::array<std::array<QWidget *, 8>, 5> ScheduleCellFrames{};
    int SchedulePeriod = 0;
    int ScheduleDay = 0;
    std::array<std::array<QLabel *, 8>, 5> ScheduleCellLabels{};
    int FeeTuition = 0;
    int FeeManagement = 0;
    int FeeMeals = 0;
    int FeeCare = 0;
    int FeeTotal = 0;
    QString FeeTotalText;
    QString LoadedChildGender;
    int NextTeacherNumber = 0;
    bool TeacherDataChanged = false;
    QString LoadedTeacherGender;
    QString AbsenceRefundAmount;
    QString TeacherLeaveKind;
    QString StatusTargetKey;
    QString StatusTargetName;
    QString StatusTargetClass;
    int LoginFailureCount = 0;
    bool MainNeedsRefresh = false;
    int PhraseCategory = 0;
    QString PhraseCategoryText;
    QString OperatorName;
    QByteArray ZoomPicture;
    std::unique_ptr<std::array<ReceiptDigits, 3000>> ReceiptDigitTable;
    int SplashTicks = 0;
};

// The record; valid between InitializeGlobals and FreeGlobals.
AppState &State();

// Creates the record with its print settings, the two course-cell arrays and
// the zeroed digit table.
void InitializeGlobals();
// Releases the record's members and returns it to its start values.
void FreeGlobals();
