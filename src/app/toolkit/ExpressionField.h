#pragma once

#include <QLineEdit>

#include <string>

namespace kestro {

// The one-line expression input. Return triggers the evaluate action (returnPressed).
class ExpressionField : public QLineEdit {
    Q_OBJECT
public:
    explicit ExpressionField(QWidget* parent = nullptr);

    std::string stringValue() const { return text().toStdString(); }
    void setStringValue(const std::string& value) { setText(QString::fromStdString(value)); }
    // An empty selection at `location` puts the insertion point there.
    void setSelectedRange(int location, int length);

protected:
    // The window's menu shortcuts win over the field's own keys (Ctrl+E is the end of
    // the line to a line edit); copying, pasting and undoing stay the field's.
    bool event(QEvent* event) override;
};

}  // namespace kestro
