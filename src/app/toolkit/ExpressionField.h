#pragma once

#include <QLineEdit>

#include <QStringList>

#include <string>

namespace kestro {

// The one-line expression input. Return triggers the evaluate action (returnPressed).
// Up and Down walk back and forth through the texts evaluated, as a shell does; walking
// past the newest brings back what was being typed.
class ExpressionField : public QLineEdit {
    Q_OBJECT
public:
    explicit ExpressionField(QWidget* parent = nullptr);

    std::string typedText() const { return text().toStdString(); }
    void setStringValue(const std::string& value) { setText(QString::fromStdString(value)); }
    // An empty selection at `location` puts the insertion point there.
    void setSelectedRange(int location, int length);
    // Adds an evaluated text to the recall list (not twice in a row) and ends any walk.
    void remember(const QString& text);
    const QStringList& recalled() const { return recall_; }

signals:
    // Ctrl+Return: evaluate the text and keep it for comparison.
    void pinRequested();

public:
protected:
    // The window's menu shortcuts win over the field's own keys (Ctrl+E is the end of
    // the line to a line edit); copying, pasting and undoing stay the field's.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void recallAt(qsizetype position);

    QStringList recall_;
    qsizetype position_ = 0;  // recall_.size() while not walking
    QString draft_;
};

}  // namespace kestro
