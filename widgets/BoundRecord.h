#pragma once
// The record an edit window is bound to while its user types: its number,
// the table it is in now (none once it was deleted), its name and the
// baseline of what was loaded. What is typed belongs to this record by its
// number wherever it goes; a save writes only the fields the user changed,
// to the table the record is in at that moment. The texts that say where the
// record went are made here for the children and the teachers alike.
#include "core/FieldBaseline.h"
#include "core/RegisterTables.h"
#include "platform/ui/MessageBox.h"
#include "widgets/ChangedElsewhere.h"

#include <QString>
#include <QVector>
#include <array>
#include <optional>
#include <utility>

class QWidget;

// What a save of the typed fields came to.
enum class BoundSave {
    Written,
    NotWritten, // nothing to write, or a failure the user was told of
    Gone,       // the record was deleted: the window shows it, then GoneText()
};

template <class Table, class Record>
class BoundRecord
{
public:
    using Found = FoundRecord<Table, Record>;
    // How the window speaks of its records: the word after a name ("同学",
    // "同志"), the table of the current records, and for each of the other
    // two tables the step that takes a record there ("毕业", "退休").
    struct Words
    {
        const char16_t *honorific;
        Table current;
        std::array<std::pair<Table, const char16_t *>, 2> steps;
    };

    BoundRecord(const RecordFields<Record> &fields, Words words) : m_fields(fields), m_words(words) {}

    bool IsBound() const { return m_number.has_value(); }
    std::optional<qint64> Number() const { return m_number; }
    // The table the record is in; none once it was deleted.
    std::optional<Table> Where() const { return m_table; }
    const QString &Name() const { return m_name; }
    const FieldBaseline &Baseline() const { return m_baseline; }
    // True when the boxes, giving `shown`, hold changes of the user's.
    bool HasTypedChanges(const SqlValues &shown) const { return m_number && !m_baseline.Changed(shown).isEmpty(); }

    // The boxes now show `found`, read afresh, and give back `shown`.
    void TakeUp(qint64 number, const Found &found, const SqlValues &shown)
    {
        m_number = number;
        m_table = found.table;
        m_name = found.record.姓名;
        m_baseline.Load(m_fields.Values(found.record), shown);
    }
    // After a change elsewhere: the record the boxes are to show, the fields
    // the user changed as typed (`typed`, the boxes giving `before`) and the
    // others as `stored`.
    Record KeepTyped(const SqlValues &before, Record typed, const Record &stored) const
    {
        return m_baseline.KeepTyped(
            before, std::move(typed), stored,
            [this](const Record &from, int index, Record *to) { m_fields.Copy(from, index, to); });
    }
    // The boxes show what KeepTyped gave and give back `shownNow`: the
    // baseline, the place and the name follow `found`.
    void Follow(const SqlValues &before, const Found &found, const SqlValues &shownNow)
    {
        m_baseline.Follow(before, m_fields.Values(found.record), shownNow);
        m_table = found.table;
        m_name = found.record.姓名;
    }
    void MarkDeleted() { m_table.reset(); }
    void Clear()
    {
        m_number.reset();
        m_table.reset();
        m_name.clear();
        m_baseline.Clear();
    }

    // The window's heading while it is bound: the record's place (`place`
    // for a current record: its class, the school) and name.
    QString Heading(const QString &place) const
    {
        if (!m_table)
            return m_name + Honorific() + QStringLiteral("的资料已被删除");
        if (*m_table != m_words.current)
            return QStringLiteral("您现在修改的是已") + Step(*m_table) + QStringLiteral("的") + m_name + Honorific()
                + QStringLiteral("的资料");
        return QStringLiteral("您现在修改的是") + place + m_name + Honorific() + QStringLiteral("的资料");
    }
    // The record went to `table` in another window while the user typed.
    QString LeftElsewhereText(Table table) const
    {
        const QString step = Step(table);
        return m_name + Honorific() + QStringLiteral("已在其他窗口中办理") + step
            + QStringLiteral("！未保存的修改仍然保留，可以保存到其") + step + QStringLiteral("资料中！");
    }
    QString DeletedElsewhereText() const
    {
        return m_name + Honorific() + QStringLiteral("的资料已在其他窗口中被删除！未保存的修改无法保存！");
    }
    // A save found the record deleted.
    QString GoneText() const { return m_name + Honorific() + QStringLiteral("的资料已被删除！修改数据没有保存！"); }

    // Writes the fields the user changed (the boxes give `now`) to the
    // record in whichever table holds it now: `find(number, &ok)` finds it,
    // `update(table, number, columns, values)` writes. Asks before it
    // overwrites a field another window changed (naming it by `captions`),
    // never writes the fields `neverWritten`, and tells the user of a failed
    // read or write and of nothing to write.
    template <class Find, class Update>
    BoundSave SaveTyped(const SqlValues &now, const QStringList &captions, Find find, Update update, QWidget *parent,
                        const QVector<int> &neverWritten = {})
    {
        const qint64 number = m_number.value_or(0);
        bool ok = false;
        const std::optional<Found> found = find(number, &ok);
        if (!ok) {
            ShowMessage(QStringLiteral("保存数据失败！"));
            return BoundSave::NotWritten;
        }
        if (!found) {
            MarkDeleted();
            return BoundSave::Gone;
        }
        QVector<int> fields = FieldsToWrite(m_baseline, now, m_fields.Values(found->record), captions, parent);
        for (int field : neverWritten)
            fields.removeAll(field);
        if (fields.isEmpty()) {
            ReportNothingSaved(parent);
            return BoundSave::NotWritten;
        }
        switch (update(found->table, number, TextsAt(m_fields.Columns(), fields), ValuesAt(now, fields))) {
        case RowWrite::Failed: ShowMessage(QStringLiteral("保存数据失败！")); return BoundSave::NotWritten;
        case RowWrite::Missing: MarkDeleted(); return BoundSave::Gone;
        case RowWrite::Written: break;
        }
        return BoundSave::Written;
    }

private:
    QString Honorific() const { return QString::fromUtf16(m_words.honorific); }
    QString Step(Table table) const
    {
        for (const auto &[former, step] : m_words.steps) {
            if (former == table)
                return QString::fromUtf16(step);
        }
        return {};
    }

    const RecordFields<Record> &m_fields;
    Words m_words;
    std::optional<qint64> m_number;
    std::optional<Table> m_table;
    QString m_name;
    FieldBaseline m_baseline;
};
