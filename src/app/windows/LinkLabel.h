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

    const std::string& urlString() const { return urlString_; }
    // Opens the address, or shows it to copy when no browser opens.
    void open();
    void setUrlString(const std::string& url) { urlString_ = url; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The link blue, made readable (4.5:1) on the window's colour, light or dark.
    void colourLink();

    // The placeholder when it is a valid web address, else the maker's home page.
    static std::string addressFor(const QString& placeholder);

    Dialogs& dialogs_;
    std::string urlString_;
};

// A label whose handlers, when set, take its mouse presses and releases; otherwise the
// label treats them as usual.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

    // An empty handler leaves the event to the label.
    std::function<void(QMouseEvent*)> onPress;
    std::function<void(QMouseEvent*)> onRelease;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kestro
