#pragma once

#include <QLabel>

#include <functional>
#include <string>

class QMouseEvent;

namespace kestro {

class Dialogs;

// A label that opens its address in the user's browser when clicked.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    // The maker's home page, opened by labels laid out without a valid address.
    static constexpr const char* kMakerHomePage = "https://ferrowquay.com/";

    // `placeholder` is the address given to the label in the window layout.
    LinkLabel(const QString& title, const QString& placeholder, Dialogs& dialogs, QWidget* parent = nullptr);

    // The address is the placeholder when it is a valid web address, else the maker's home page.
    void awakeFromNib();
    const std::string& urlString() const { return urlString_; }
    void setUrlString(const std::string& url) { urlString_ = url; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString placeholder_;
    Dialogs& dialogs_;
    std::string urlString_;
};

// A label whose delegate, when it handles mouse presses or releases, gets them;
// otherwise the label treats them as usual.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

    // The delegate's handlers; an empty one leaves the event to the label.
    std::function<void(QMouseEvent*)> delegateMouseDown;
    std::function<void(QMouseEvent*)> delegateMouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kestro
