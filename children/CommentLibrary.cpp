/*
 * Keeps the phrase and example library in 评语表 and writes the children's comments to 学籍表. Phrases
 * keep their text in 内容. Examples keep theirs as GBK bytes in 范例 with an empty 内容. The 类别 column
 * names either a phrase category (分类1 .. 分类7) or an example kind. The first rows of the table come
 * from a bundled tab-separated resource, written through a connection of its own by the writer
 * registered with SetSchoolDatabaseSeed. The updates and deletes count as done only when exactly
 * one row changed; the text helpers build term comments from phrases and shape examples for the
 * list, the detail box and storage.
 */
#include "CommentLibrary.h"

#include "ChildRecords.h"
#include "core/DataEvents.h"
#include "core/DataStore.h"
#include "platform/DateText.h"
#include "platform/Gbk.h"
#include "widgets/WindowPieces.h"

#include <QFile>
#include <QRandomGenerator>

// The resource initialiser lives in the static library; naming it keeps the
// linker from dropping it.
static void InitCommentLibraryResource()
{
    Q_INIT_RESOURCE(comment_library);
}

namespace {

CommentLibraryEntry EntryOf(const RecordSet &rs)
{
    CommentLibraryEntry e;
    e.编号 = rs.ReadInt(QStringLiteral("编号"));
    e.库别 = rs.ReadText(QStringLiteral("库别"));
    e.类别 = rs.ReadText(QStringLiteral("类别"));
    e.内容 = rs.ReadText(QStringLiteral("内容"));
    // Only 范例 is held as bytes and decoded from GBK; the other columns are read as text.
    e.范例 = GbkDecode(rs.ReadBytes(QStringLiteral("范例")));
    return e;
}

const QString SelectColumns = QStringLiteral("SELECT 编号, 库别, 类别, 内容, 范例 FROM 评语表 ");

bool ChangedOneRow(const QString &sql, const SqlValues &values)
{
    MdbDatabase &db = SchoolDatabase();
    // Zero changed rows, for example a 编号 that is gone, counts as a failure, and so do several.
    return db.ExecuteSql(sql, values) && db.ChangedRows() == 1;
}

} // namespace

QStringList CommentLibraries()
{
    return {QStringLiteral("小学评语库"), QStringLiteral("中学评语库")};
}

QString PhraseCategoryName(int category)
{
    // Category 3 gives "分类3"; RandomTermComment walks categories 1 to 7.
    return QStringLiteral("分类%1").arg(category);
}

QStringList ExampleKinds()
{
    return {QStringLiteral("优等生评语范例"), QStringLiteral("中等生评语范例"), QStringLiteral("后进生评语范例")};
}

QVector<CommentLibraryEntry> CommentLibrarySeedRows()
{
    InitCommentLibraryResource();
    QVector<CommentLibraryEntry> rows;
    QFile file(QStringLiteral(":/data/comment_library.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        // Blank lines, lines starting with '#', and lines without exactly four tab-separated
        // fields are skipped and use no 编号. The kept rows are numbered 1, 2, 3 … in file order.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 4)
            continue;
        CommentLibraryEntry e;
        e.编号 = rows.size() + 1;
        e.库别 = fields.at(0);
        e.类别 = fields.at(1);
        e.内容 = fields.at(2);
        e.范例 = fields.at(3);
        rows.append(e);
    }
    return rows;
}

bool WriteCommentLibrarySeed(const QString &file, const QString &password, QString *cause)
{
    const QVector<CommentLibraryEntry> rows = CommentLibrarySeedRows();
    // With no seed rows the database file is not opened, and `cause` stays untouched.
    if (rows.isEmpty())
        return false;
    QVector<SqlStep> steps;
    steps.reserve(rows.size());
    for (const CommentLibraryEntry &e : rows) {
        steps.append({QStringLiteral("INSERT INTO 评语表 (编号, 库别, 类别, 内容, 范例) VALUES (?, ?, ?, ?, ?)"),
                      {e.编号, e.库别, e.类别, e.内容, GbkStoredBytes(e.范例)}});
    }
    // A separate connection on `file`, not SchoolDatabase, closed whether or not the steps
    // succeeded.
    MdbDatabase db(QStringLiteral("评语库"));
    const bool ok = db.OpenMdbDatabase(file, password) && db.ExecuteSteps(steps);
    if (!ok && cause)
        *cause = db.LastCause();
    db.CloseDatabase();
    return ok;
}

void RegisterCommentLibrarySeed()
{
    SetSchoolDatabaseSeed(WriteCommentLibrarySeed);
}

QVector<CommentLibraryEntry> ReadCommentLibrary(const QString &library, const QString &category, bool *ok)
{
    QVector<CommentLibraryEntry> rows;
    // Rows come in rowid order, so phrases and examples are listed in the order they were
    // inserted. `ok` reports only whether the query gave a valid record set.
    RecordSet rs = SchoolDatabase().QueryRecordSet(
        SelectColumns + QStringLiteral("WHERE 库别 = ? AND 类别 = ? ORDER BY rowid"), {library, category});
    if (ok)
        *ok = rs.IsValid();
    for (rs.MoveToFirstRecord(); !rs.IsPastLastRecord(); rs.MoveToNextRecord())
        rows.append(EntryOf(rs));
    return rows;
}

std::optional<CommentLibraryEntry> ReadCommentLibraryEntry(qint64 number)
{
    const RecordSet rs = SchoolDatabase().QueryRecordSet(SelectColumns + QStringLiteral("WHERE 编号 = ?"), {number});
    // No row with that 编号 gives nothing.
    if (rs.IsPastLastRecord())
        return std::nullopt;
    return EntryOf(rs);
}

QString NewPhrasePlaceholder()
{
    return QStringLiteral("------新评语词条的内容(最多100个字符或50个汉字)------");
}

bool IsValidPhraseText(const QString &text)
{
    // What a one-line GBK box takes, as it stands: the validator takes line
    // breaks out, so a text it changed had one.
    QString taken = text;
    int position = 0;
    // An empty text is refused before the validator runs.
    return !text.isEmpty() && GbkValidator(PhraseMaxBytes).validate(taken, position) == QValidator::Acceptable
        && taken == text;
}

std::optional<CommentLibraryEntry> AddPhrase(const QString &library, const QString &category)
{
    // The new row is read back inside the same transaction, newest first, so
    // that an earlier placeholder that was never edited is not mistaken for it.
    std::optional<CommentLibraryEntry> added;
    MdbDatabase &db = SchoolDatabase();
    const bool ok = db.RunInTransaction([&] {
        if (!db.ExecuteSql(QStringLiteral("INSERT INTO 评语表 (库别, 类别, 内容, 范例) VALUES (?, ?, ?, ?)"),
                           {library, category, NewPhrasePlaceholder(), QByteArray("", 0)}))
            return false;
        const RecordSet rs = db.QueryRecordSet(
            SelectColumns + QStringLiteral("WHERE 库别 = ? AND 类别 = ? AND 内容 = ? ORDER BY 编号 DESC LIMIT 1"),
            {library, category, NewPhrasePlaceholder()});
        if (rs.IsPastLastRecord())
            return false;
        added = EntryOf(rs);
        return true;
    });
    // When the transaction reports failure, an entry already read back is dropped.
    if (!ok)
        return std::nullopt;
    return added;
}

bool UpdatePhrase(qint64 number, const QString &text)
{
    return ChangedOneRow(QStringLiteral("UPDATE 评语表 SET 内容 = ? WHERE 编号 = ?"), {text, number});
}

bool DeleteCommentLibraryEntry(qint64 number, const QString &library)
{
    // An empty library deletes by 编号 alone; otherwise the row must also belong to `library`.
    if (library.isEmpty())
        return ChangedOneRow(QStringLiteral("DELETE FROM 评语表 WHERE 编号 = ?"), {number});
    return ChangedOneRow(QStringLiteral("DELETE FROM 评语表 WHERE 编号 = ? AND 库别 = ?"), {number, library});
}

QString WithoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\u3000'))
        ++i;
    return text.mid(i);
}

bool AddExample(const QString &library, const QString &kind, const QString &text)
{
    // Unlike the updates, success here is the statement's result alone, with no row count checked.
    return SchoolDatabase().ExecuteSql(
        QStringLiteral("INSERT INTO 评语表 (库别, 类别, 内容, 范例) VALUES (?, ?, ?, ?)"),
        {library, kind, QStringLiteral(""), GbkStoredBytes(StoredLineBreaks(WithoutLeadingBlanks(text)))});
}

bool UpdateExample(qint64 number, const QString &text)
{
    return ChangedOneRow(QStringLiteral("UPDATE 评语表 SET 范例 = ? WHERE 编号 = ?"),
                         {GbkStoredBytes(StoredLineBreaks(WithoutLeadingBlanks(text))), number});
}

QString ExampleListText(const QString &example)
{
    return GbkLeft(example, 70);
}

QString ExampleDetailText(const QString &example)
{
    return QStringLiteral("    ") + ShownLineBreaks(example);
}

QString AppendPhrase(const QString &termComment, const QString &phrase)
{
    // The first phrase opens with a four-space indent, and later ones are joined with no
    // separator: "" plus "A" gives "    A", then adding "B" gives "    AB".
    return termComment.isEmpty() ? QStringLiteral("    ") + phrase : termComment + phrase;
}

QString RandomTermComment(const QString &library, QRandomGenerator &random)
{
    QString comment;
    // One phrase is taken from each category, in order 1 to 7, and empty categories are skipped.
    // bounded(n) picks an index from 0 to n-1. When every category is empty, the result is empty.
    for (int category = 1; category <= 7; ++category) {
        const QVector<CommentLibraryEntry> phrases = ReadCommentLibrary(library, PhraseCategoryName(category));
        if (phrases.isEmpty())
            continue;
        comment = AppendPhrase(comment, phrases.at(int(random.bounded(qint64(phrases.size())))).内容);
    }
    return comment;
}

QString AppendDatedTermComment(const QString &overall, const QString &term, const QDate &date)
{
    const QString dated = DateText(date) + QStringLiteral("录入的评语：\n\n") + term;
    // With an empty overall comment the result is "<date>录入的评语：\n\n<term>"; otherwise that block
    // follows the overall comment after a blank line.
    return overall.isEmpty() ? dated : overall + QStringLiteral("\n\n") + dated;
}

bool SaveChildComments(qint64 number, const QString &termComment, const QString &overallComment)
{
    // Both comments are written in one UPDATE for the child's 学号. The one-row result and the
    // child's number are passed to AnnounceIfStored under DataKind::Comments.
    return AnnounceIfStored(
        ChangedOneRow(
            QStringLiteral("UPDATE 学籍表 SET 本学期评语 = ?, 综合评语 = ? WHERE 学号 = ?"),
            {GbkStoredBytes(StoredLineBreaks(termComment)), GbkStoredBytes(StoredLineBreaks(overallComment)), number}),
        DataKind::Comments, {}, int(number));
}
