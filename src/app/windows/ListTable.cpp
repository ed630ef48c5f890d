#include "app/windows/ListTable.h"

#include "app/storage/ListText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestro {

namespace {

constexpr int kTitleColumn = 0;
constexpr int kExpressionColumn = 1;
// The entry as read, kept on its row's expression cell until either cell is edited.
constexpr int kEntryRole = Qt::UserRole;

std::string trimmedBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string cellText(const QTableWidgetItem* item) { return item ? item->text().toStdString() : std::string(); }

}  // namespace

ListRow ListRow::of(const std::string& entry) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string::npos) return {{}, trimmedBlanks(entry)};
    return {trimmedBlanks(entry.substr(0, colon)), trimmedBlanks(entry.substr(colon + 1))};
}

std::string ListRow::entry() const {
    const std::string trimmedTitle = trimmedBlanks(title);
    const std::string trimmedExpression = trimmedBlanks(expression);
    if (trimmedExpression.empty()) return {};
    return trimmedTitle.empty() ? trimmedExpression : trimmedTitle + ": " + trimmedExpression;
}

ListTable::ListTable(QWidget* parent)
    : QWidget(parent),
      table(new QTableWidget(0, 2, this)),
      addButton(new QToolButton(this)),
      removeButton(new QToolButton(this)),
      upButton(new QToolButton(this)),
      downButton(new QToolButton(this)) {
    table->setHorizontalHeaderLabels({tr("Title"), tr("Expression")});
    table->horizontalHeader()->setSectionResizeMode(kTitleColumn, QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(kTitleColumn, 150);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setAccessibleName(tr("Expressions of the list"));

    const struct {
        QToolButton* button;
        QString text;
        QString tip;
    } buttons[] = {
        {addButton, QStringLiteral("+"), tr("Add an expression below the selected one")},
        {removeButton, QStringLiteral("−"), tr("Remove the selected expression")},
        {upButton, QStringLiteral("↑"), tr("Move the selected expression up")},
        {downButton, QStringLiteral("↓"), tr("Move the selected expression down")},
    };
    auto* row = new QHBoxLayout;
    for (const auto& b : buttons) {
        b.button->setText(b.text);
        b.button->setToolTip(b.tip);
        b.button->setAccessibleName(b.tip);
        row->addWidget(b.button);
    }
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    layout->addLayout(row);

    connect(addButton, &QToolButton::clicked, this, &ListTable::addRow);
    connect(removeButton, &QToolButton::clicked, this, &ListTable::removeCurrentRow);
    connect(upButton, &QToolButton::clicked, this, [this] { moveCurrentRow(-1); });
    connect(downButton, &QToolButton::clicked, this, [this] { moveCurrentRow(1); });
    // An edited row is spelled from its cells from then on.
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (QTableWidgetItem* expression = table->item(item->row(), kExpressionColumn)) {
            const QSignalBlocker blocker(table);
            expression->setData(kEntryRole, QVariant());
        }
    });
    connect(table, &QTableWidget::currentCellChanged, this, &ListTable::updateButtons);
    updateButtons();
}

void ListTable::insertRow(int row, const std::string& entry) {
    const QSignalBlocker blocker(table);
    const ListRow cells = ListRow::of(entry);
    table->insertRow(row);
    table->setItem(row, kTitleColumn, new QTableWidgetItem(QString::fromStdString(cells.title)));
    auto* expression = new QTableWidgetItem(QString::fromStdString(cells.expression));
    if (!entry.empty()) expression->setData(kEntryRole, QString::fromStdString(entry));
    table->setItem(row, kExpressionColumn, expression);
}

std::string ListTable::entryAt(int row) const {
    const QTableWidgetItem* expression = table->item(row, kExpressionColumn);
    if (expression && expression->data(kEntryRole).isValid())
        return expression->data(kEntryRole).toString().toStdString();
    return ListRow{cellText(table->item(row, kTitleColumn)), cellText(expression)}.entry();
}

void ListTable::commitOpenEditor() {
    const QModelIndex current = table->currentIndex();
    if (QWidget* editor = table->indexWidget(current))
        table->itemDelegate()->setModelData(editor, table->model(), current);
}

std::string ListTable::string() {
    commitOpenEditor();
    std::vector<std::string> entries;
    for (int row = 0; row < table->rowCount(); ++row) entries.push_back(entryAt(row));
    return listTextWithTitles(entries);
}

void ListTable::setString(const std::string& text) {
    table->setRowCount(0);
    for (const std::string& entry : listEntries(text)) insertRow(table->rowCount(), entry);
    if (table->rowCount() > 0) table->setCurrentCell(0, kExpressionColumn);
    updateButtons();
}

std::vector<ListRow> ListTable::rows() {
    commitOpenEditor();
    std::vector<ListRow> result;
    for (int row = 0; row < table->rowCount(); ++row)
        result.push_back({cellText(table->item(row, kTitleColumn)), cellText(table->item(row, kExpressionColumn))});
    return result;
}

void ListTable::addRow() {
    const int row = table->currentRow() < 0 ? table->rowCount() : table->currentRow() + 1;
    insertRow(row, {});
    table->setCurrentCell(row, kExpressionColumn);
    table->editItem(table->item(row, kExpressionColumn));
    updateButtons();
}

void ListTable::removeCurrentRow() {
    const int row = table->currentRow();
    if (row < 0) return;
    table->removeRow(row);
    if (table->rowCount() > 0) table->setCurrentCell(std::min(row, table->rowCount() - 1), kExpressionColumn);
    updateButtons();
}

void ListTable::moveCurrentRow(int delta) {
    const int row = table->currentRow();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= table->rowCount()) return;
    const QSignalBlocker blocker(table);
    const int column = std::max(table->currentColumn(), 0);
    QList<QTableWidgetItem*> items;
    for (int c = 0; c < table->columnCount(); ++c) items.push_back(table->takeItem(row, c));
    table->removeRow(row);
    table->insertRow(target);
    for (int c = 0; c < table->columnCount(); ++c) table->setItem(target, c, items[c]);
    table->setCurrentCell(target, column);
    updateButtons();
}

void ListTable::updateButtons() {
    const int row = table->currentRow();
    removeButton->setEnabled(row >= 0);
    upButton->setEnabled(row > 0);
    downButton->setEnabled(row >= 0 && row + 1 < table->rowCount());
}

}  // namespace kestro
