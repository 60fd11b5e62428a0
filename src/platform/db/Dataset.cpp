/*
 * A cursor over the rows of a query or table, kept as one current row. open() builds the fields
 * from doOpen's stored definitions plus the calculated ones, then moves to the first row; every
 * move goes through the fetch methods and applyRow. An edit or insert keeps the record from before
 * it in saved_, marks written fields in changed_, and hands both with current_ to doPost, while
 * cancel puts saved_ back. Inside a unit of work, a failed post or delete fails the unit, and a
 * post that succeeds leaves an undo that reopens its edit if the unit rolls back. Invalidation
 * only flags the rows as pending; they are read again later in readPending.
 */
#include "platform/db/Dataset.h"

#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Log.h"
#include "platform/db/Values.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <utility>

namespace plexon::db {

// A row still backed by a raw result copies every field of rawRow into values and drops raw, so a
// second call returns at once; with five fields, values gets size 5.
void Row::decode()
{
    if (!raw) return;
    const int n = raw->fieldCount();
    values.resize(n);
    for (int i = 0; i < n; ++i) values[i] = raw->value(rawRow, i);
    raw.reset();
}

Dataset::Dataset(QObject* parent) : QObject(parent) {}

Dataset::~Dataset() = default;

// Signals only a real change; open and reopen set state_ directly to choose when views hear of it.
void Dataset::setState(DatasetState s)
{
    if (state_ == s) return;
    state_ = s;
    emit stateChanged();
}

QString Dataset::describedName() const
{
    return QStringLiteral("consulta");
}

// The nearest ancestor with a non-blank windowTitle names the window; when no ancestor has one,
// the generic wording is used.
QString Dataset::windowNamed() const
{
    // The window is a widget this library does not know: asked by its title's property.
    for (const QObject* o = parent(); o; o = o->parent())
        if (const QString title = o->property("windowTitle").toString().trimmed(); !title.isEmpty())
            return QStringLiteral("da janela \"%1\"").arg(title);
    return QStringLiteral("desta janela");
}

void Dataset::refuseClosed(const QString& operation) const
{
    throw DbError(withDetail(QStringLiteral("Os dados %1 não estão abertos, e %2 não foi feita. Feche a janela, "
                                            "abra-a de novo e repita a operação.")
                                 .arg(windowNamed(), operation),
                             describedName()),
                  DbError::Kind::State);
}

// Only a closed dataset is refused here; Insert and Edit pass, and each caller decides what an
// open edit means for it.
void Dataset::requireBrowse(const QString& operation)
{
    if (state_ == DatasetState::Inactive) refuseClosed(operation);
    settle();
}

void Dataset::invalidate()
{
    if (!active()) return;
    // During an edit nothing is read: post or cancel calls invalidate again once the edit has
    // ended.
    if (state_ == DatasetState::Insert || state_ == DatasetState::Edit) {
        // An open edit ends only through its form's save or cancel: the rows are read after it.
        invalidateAfterEdit_ = true;
        return;
    }
    // Repeated invalidations while rows are already pending give a single dataChanged until they
    // are read.
    if (pending_) return;
    pending_ = true;
    emit dataChanged();
}

void Dataset::readPending()
{
    // Cleared before reading so that a reopen done inside doReadPending does not see the rows as
    // pending; readingPending_ tells reopen not to announce them again.
    pending_ = false;
    readingPending_ = true;
    try {
        doReadPending();
    } catch (...) {
        readingPending_ = false;
        pending_ = state_ == DatasetState::Browse;  // tried again on the next use
        throw;
    }
    readingPending_ = false;
}

void Dataset::checkBrowseMode()
{
    requireBrowse(QStringLiteral("a leitura dos registros"));
    // An open insert or edit ends only through its form's own save or cancel (its checks, its
    // unit of work, its log): moving is refused rather than posting or dropping it here.
    if (state_ == DatasetState::Insert || state_ == DatasetState::Edit)
        throw DbError(QStringLiteral("Grave ou cancele o registro em edição antes de continuar."),
                      DbError::Kind::State);
}

void Dataset::addCalculatedField(const FieldDef& def)
{
    // Fields are built only at open (makeFields), so a definition added later would have no Field
    // until the next open.
    if (active())
        throw DbError(withDetail(QStringLiteral("Erro interno do programa: um campo calculado foi acrescentado a uma "
                                                "lista já aberta. ") + kReportFault,
                                 describedName()),
                      DbError::Kind::State);
    calculatedDefs_.push_back(def);
}

void Dataset::makeFields(const std::vector<FieldDef>& stored)
{
    fields_.clear();
    // Stored fields take indexes 0 to storedCount_-1 and calculated ones follow; with stored A, B
    // and calculated C, C gets index 2, storedCount_ is 2 and calcValues_ has one slot.
    storedCount_ = int(stored.size());
    int i = 0;
    for (const FieldDef& f : stored) fields_.push_back(std::make_unique<Field>(this, i++, f, false));
    for (const FieldDef& f : calculatedDefs_) fields_.push_back(std::make_unique<Field>(this, i++, f, true));
    calcValues_ = QVector<QVariant>(int(calculatedDefs_.size()));
    fieldsByName_.clear();
    fieldsByName_.reserve(qsizetype(fields_.size()));
    for (auto& f : fields_) {
        const QString key = f->name().toCaseFolded();
        // Names are matched case-folded and the first field wins a duplicate, so a stored field
        // hides a calculated one of the same name.
        if (!fieldsByName_.contains(key)) fieldsByName_.insert(key, f.get());
    }
}

void Dataset::open()
{
    if (active()) return;
    run(beforeOpen);
    makeFields(doOpen());
    // Browse must be set before first(), which calls checkBrowseMode and refuses a dataset that is
    // still Inactive.
    state_ = DatasetState::Browse;
    emit stateChanged();
    first();
    run(afterOpen);
    emit dataChanged();
}

void Dataset::reopen()
{
    pending_ = false;
    invalidateAfterEdit_ = false;
    if (!active()) {
        open();
        return;
    }
    // An open edit is cancelled, never posted, before the rows are read again.
    if (state_ == DatasetState::Insert || state_ == DatasetState::Edit) cancel();
    run(beforeClose);
    doClose();
    setEmpty();
    state_ = DatasetState::Inactive;  // for the hooks; the views hear only of the new rows
    run(afterClose);
    try {
        run(beforeOpen);
        makeFields(doOpen());
    } catch (...) {
        // By then state_ is Inactive, so the views are told the dataset closed even though the
        // open failed.
        emit stateChanged();
        emit dataChanged();
        throw;
    }
    state_ = DatasetState::Browse;
    first();
    run(afterOpen);
    if (!readingPending_) emit dataChanged();  // pending rows were announced when they became so
}

void Dataset::close()
{
    // Flags are cleared even when the dataset is already closed, so a later open starts with no
    // pending read.
    pending_ = false;
    invalidateAfterEdit_ = false;
    if (!active()) return;
    if (state_ == DatasetState::Insert || state_ == DatasetState::Edit) cancel();
    run(beforeClose);
    doClose();
    setEmpty();
    setState(DatasetState::Inactive);
    run(afterClose);
    emit dataChanged();
}

void Dataset::applyRow(const Row& row)
{
    current_ = row;
    hasRow_ = true;
    calculate();
}

void Dataset::completeCurrent()
{
    // A partial row is read whole by fetchWhole and its calculated fields are marked to be
    // recomputed.
    if (!current_.partial()) return;
    Row whole = current_;
    if (fetchWhole(whole)) {
        current_ = std::move(whole);
        calculate();
    } else {
        current_.decode();  // deleted since it was read: the fields it lacks stay empty
    }
}

void Dataset::setEmpty()
{
    current_ = Row();
    // The values are sized to storedCount_ so that stored fields of an empty dataset still read in
    // range; bof and eof are then both true.
    current_.values = QVector<QVariant>(storedCount_);
    hasRow_ = false;
    bof_ = eof_ = true;
    calculate();
}

void Dataset::setCurrent(const Row& row)
{
    applyRow(row);
    bof_ = eof_ = false;
    run(afterScroll);
    tellScrolled();
}

void Dataset::tellScrolled()
{
    if (holdScrolled_)
        scrolledHeld_ = true;
    else
        emit scrolled();
}

void Dataset::moveAmongNewRows(const std::function<void()>& move)
{
    // While move runs, every scrolled signal is held back; afterwards dataChanged comes first,
    // then at most one scrolled however many moves happened.
    scrolledHeld_ = false;
    {
        // The earlier value of holdScrolled_ is restored on leaving the block, so nested calls
        // keep holding.
        const QScopedValueRollback<bool> hold(holdScrolled_, true);
        move();
    }
    emit dataChanged();
    if (std::exchange(scrolledHeld_, false)) emit scrolled();
}

void Dataset::calculate()
{
    // Calculated values are computed lazily, on the first read or write of a calculated field
    // after this.
    if (!calculatedDefs_.empty()) calcPending_ = true;
}

void Dataset::computeCalculated()
{
    calcPending_ = false;
    calcValues_.fill(QVariant());
    // All calculated values are emptied first; without a hook or a row they stay empty.
    if (!onCalcFields || !hasRow_) return;
    onCalcFields(*this);
}

QVector<QVariant> Dataset::calculatedValues(const Row& row)
{
    QVector<QVariant> values(int(calculatedDefs_.size()));
    if (calculatedDefs_.empty() || !onCalcFields) return values;
    // The hook reads and writes the current record: it is lent this row for the call.
    struct Lend {
        Dataset& ds;
        Row current;
        QVector<QVariant> calculated;
        bool hasRow;
        bool calcPending;
        ~Lend()
        {
            ds.current_ = std::move(current);
            ds.calcValues_ = std::move(calculated);
            ds.hasRow_ = hasRow;
            ds.calcPending_ = calcPending;
        }
    } lend{*this, std::exchange(current_, row), std::exchange(calcValues_, values), std::exchange(hasRow_, true),
           std::exchange(calcPending_, false)};
    onCalcFields(*this);
    // The returned copy is made before lend is destroyed, so it holds what the hook wrote for the
    // lent row.
    return calcValues_;
}

void Dataset::first()
{
    toEnd(true);
}

void Dataset::last()
{
    toEnd(false);
}

void Dataset::toEnd(bool atFirst)
{
    checkBrowseMode();
    Row r;
    // fetchFirst lands at bof and fetchLast at eof; an empty result sets both flags, and
    // afterScroll still runs.
    if (atFirst ? fetchFirst(r) : fetchLast(r)) {
        applyRow(r);
        bof_ = atFirst;
        eof_ = !atFirst;
    } else {
        setEmpty();
    }
    run(afterScroll);
    tellScrolled();
}

void Dataset::next()
{
    step(true);
}

void Dataset::prior()
{
    step(false);
}

void Dataset::step(bool forward)
{
    checkBrowseMode();
    bool& edge = forward ? eof_ : bof_;
    Row r;
    // At an edge the current row stays as it was and only that edge's flag is set, without
    // afterScroll; a next() on the last row sets eof_ and keeps that row.
    if (!hasRow_ || !(forward ? fetchNext(r) : fetchPrior(r))) {
        edge = true;
        return;
    }
    applyRow(r);
    bof_ = eof_ = false;
    run(afterScroll);
    tellScrolled();
}

void Dataset::refresh()
{
    checkBrowseMode();
    Row r;
    // The current row is read again by its id; when it is gone, the dataset moves to the first row
    // instead.
    if (hasRow_ && fetchById(current_.id, r)) {
        doPositionOn(r);
        applyRow(r);
    } else {
        first();
    }
    emit dataChanged();
}

bool Dataset::gotoBookmark(qint64 mark)
{
    checkBrowseMode();
    Row r;
    if (!fetchById(mark, r)) return false;
    doPositionOn(r);
    setCurrent(r);
    return true;
}

void Dataset::insert()
{
    checkBrowseMode();
    appending_ = false;
    run(beforeInsert);
    completeCurrent();
    // The record from before the insert is restored by cancel and passed to doPost as the record
    // before.
    saved_ = current_;
    saved_.decode();  // handed to the post as the record before
    savedHadRow_ = hasRow_;
    Row fresh;
    fresh.values = QVector<QVariant>(storedCount_);
    for (int i = 0; i < storedCount_; ++i) {
        const FieldDef& def = fields_[i]->def();
        fresh.values[i] =
            def.defaultValue.isValid() ? toFieldValue(def.defaultValue, def) : fromStored(QVariant(), def.type);
    }
    // doInitRecord can adjust the fresh values before they become current.
    doInitRecord(fresh);
    current_ = fresh;
    hasRow_ = true;
    changed_ = QVector<bool>(storedCount_, false);
    modified_ = false;
    setState(DatasetState::Insert);
    // onNewRecord runs once the state is Insert, so it can write fields.
    run(onNewRecord);
    calculate();
    run(afterInsert);
}

void Dataset::edit()
{
    // requireBrowse rather than checkBrowseMode, so a second edit() during an edit returns quietly
    // instead of throwing.
    requireBrowse(QStringLiteral("a alteração"));
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    // With no row, editing becomes an insert.
    if (!hasRow_) {
        insert();
        return;
    }
    run(beforeEdit);
    Row fresh = current_;
    doEdit(fresh);
    fresh.decode();  // edited field by field
    saved_ = fresh;
    savedHadRow_ = true;
    current_ = fresh;
    changed_ = QVector<bool>(storedCount_, false);
    modified_ = false;
    setState(DatasetState::Edit);
    calculate();
    run(afterEdit);
}

void Dataset::failEnclosingUnit()
{
    if (Database* unit = enclosingUnit()) unit->failUnit();
}

void Dataset::post()
{
    requireBrowse(QStringLiteral("a gravação"));
    // Outside an edit, post does nothing.
    if (state_ != DatasetState::Insert && state_ != DatasetState::Edit) return;
    const bool inserting = state_ == DatasetState::Insert;
    // A post that fails inside a unit of work fails the unit, wherever it stopped (a check of its
    // values, a handler, the engine): whoever catches the error, the unit commits nothing.
    Row stored;
    try {
        run(beforePost);
        stored = doPost(inserting, saved_, current_, changed_);
    } catch (...) {
        failEnclosingUnit();
        throw;
    }
    // The undo captures the edit by value and a QPointer, so a dataset destroyed before the
    // rollback is passed over.
    if (Database* unit = unitResumingEdit())
        unit->onRollback([self = QPointer<Dataset>(this), inserting, before = saved_, hadRow = savedHadRow_,
                          typed = current_, changed = changed_] {
            if (self) self->resumeEdit(inserting, before, hadRow, typed, changed);
        });
    setState(DatasetState::Browse);
    modified_ = false;
    doPositionOn(stored);
    applyRow(stored);
    bof_ = eof_ = false;
    run(afterPost);
    emit dataChanged();
    // A read that invalidate put off during the edit is done now.
    if (std::exchange(invalidateAfterEdit_, false)) invalidate();
}

void Dataset::resumeEdit(bool inserting, const Row& before, bool hadRow, const Row& typed, const QVector<bool>& changed)
{
    // Only a dataset in Browse takes the edit back; a new edit or a closed dataset keeps its own
    // state.
    if (state_ != DatasetState::Browse) return;
    // An edit must first take its row again through doResumeEdit; an insert needs no row.
    if (!inserting && !doResumeEdit(before)) {
        qCWarning(lcDb) << name() << ": the record saved in a unit of work that failed is held by another user; its"
                        << "edit is not put back";
        return;
    }
    saved_ = before;
    savedHadRow_ = hadRow;
    current_ = typed;
    hasRow_ = true;
    changed_ = changed;
    modified_ = true;
    setState(inserting ? DatasetState::Insert : DatasetState::Edit);
    calculate();
    emit dataChanged();
}

void Dataset::cancel()
{
    if (state_ != DatasetState::Insert && state_ != DatasetState::Edit) return;
    run(beforeCancel);
    // Only an edit has a row taken that doCancelEdit must give back.
    if (state_ == DatasetState::Edit) doCancelEdit();
    current_ = saved_;
    hasRow_ = savedHadRow_;
    // An insert begun on an empty dataset leaves it empty again.
    if (!hasRow_) setEmpty();
    modified_ = false;
    setState(DatasetState::Browse);
    calculate();
    run(afterCancel);
    emit dataChanged();
    if (std::exchange(invalidateAfterEdit_, false)) invalidate();
}

void Dataset::takeStoredValues(const QStringList& names)
{
    // Only an edit is refreshed; an insert has no stored row to read.
    if (state_ != DatasetState::Edit) return;
    Row stored;
    if (!fetchById(current_.id, stored)) throw DbError::recordDeleted();
    for (const QString& name : names) {
        const int i = fieldByName(name).index();
        // Calculated fields have no stored value and are skipped; an unknown name throws from
        // fieldByName.
        if (i >= storedCount_) continue;
        // The stored value goes into both the record before and the current one, and its changed
        // flag is cleared, so the post does not write that field.
        saved_.values[i] = current_.values[i] = stored.value(i);
        changed_[i] = false;
    }
    calculate();
}

void Dataset::deleteRecord()
{
    requireBrowse(QStringLiteral("a exclusão"));
    // A row being inserted is not stored yet, so deleting it only cancels the insert.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    // An edit is dropped before its stored row is deleted.
    if (state_ == DatasetState::Edit) cancel();
    if (!hasRow_)
        throw DbError(withDetail(QStringLiteral("Não há registro para excluir: a lista está vazia."), describedName()),
                      DbError::Kind::State);
    Row next;
    AfterDelete after = AfterDelete::Empty;
    try {  // as a post: a delete that fails inside a unit of work fails the unit
        run(beforeDelete);
        completeCurrent();
        current_.decode();
        // Deleting the last row leaves the one before it current, at the end, so that a walk
        // which deletes as it goes stops there.
        after = doDelete(current_, next);
    } catch (...) {
        failEnclosingUnit();
        throw;
    }
    if (after == AfterDelete::Empty) {
        setEmpty();
    } else {
        applyRow(next);
        bof_ = false;
        // After the delete, the following row becomes current with eof false, and the preceding
        // row becomes current with eof true.
        eof_ = after == AfterDelete::Preceding;
    }
    run(afterDelete);
    run(afterScroll);
    emit dataChanged();
}

Field* Dataset::findField(const QString& fieldName)
{
    settle();  // a query read again makes its fields anew
    return fieldsByName_.value(fieldName.toCaseFolded());
}

Field& Dataset::fieldByName(const QString& fieldName)
{
    if (Field* f = findField(fieldName)) return *f;
    throw DbError(QStringLiteral("A tabela %1 não tem o campo %2, e a operação não foi feita. %3")
                      .arg(name(), fieldName, kReportFault),
                  DbError::Kind::NotFound);
}

QVariant Dataset::fieldValue(int index) const
{
    settleConst();
    if (index >= storedCount_) {
        // A calculated index reads calcValues_ through value(), which gives an empty QVariant for
        // an index out of range.
        if (calcPending_) const_cast<Dataset*>(this)->computeCalculated();
        return calcValues_.value(index - storedCount_);
    }
    // With no row and no insert under way, a stored field reads as the null of its type.
    if (!hasRow_ && state_ != DatasetState::Insert) return fromStored(QVariant(), fields_[index]->type());
    // A row read partly is completed only when a field it lacks is asked for.
    if (!current_.holds(index)) const_cast<Dataset*>(this)->completeCurrent();
    return current_.value(index);
}

void Dataset::writeField(int index, const QVariant& v, bool cut)
{
    Field& f = *fields_[index];
    if (index >= storedCount_) {
        // Pending values are computed first, so a later lazy computation cannot wipe this write;
        // calculated fields can be written in any state, as onCalcFields does.
        if (calcPending_) computeCalculated();  // the others keep their values
        calcValues_[index - storedCount_] = toFieldValue(v, f.def());
        return;
    }
    if (state_ != DatasetState::Insert && state_ != DatasetState::Edit)
        throw DbError(QStringLiteral("O registro de %1 não está em inclusão ou alteração, e nada foi escrito nele. "
                                     "Clique em Incluir ou Alterar e repita.")
                          .arg(name()),
                      DbError::Kind::State);
    // cut picks toFieldValue over toWrittenValue for the conversion, and either way the field
    // counts as changed for the post.
    current_.values[index] = cut ? toFieldValue(v, f.def()) : toWrittenValue(v, f.def());
    changed_[index] = true;
    modified_ = true;
}

}  // namespace plexon::db
