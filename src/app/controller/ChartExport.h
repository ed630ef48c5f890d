#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace kestro {

class ChartWidget;
class Dialogs;

// The File menu's exports of the Chart tab: the chart as a PNG or SVG picture and the
// chances of what it shows as a CSV table, wherever the user chooses.
class ChartExport {
public:
    ChartExport(const ChartWidget& chart, Dialogs& dialogs);

    // The size an exported chart is drawn at, whatever the window's.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 480;

    // «Kestro Chart.svg» is written from the core's SVG writer, any other name as a PNG
    // drawn by the window's painter (".png" added when the name has neither).
    void exportChart();
    // One table of every charted expression: "expression,value,exactly,at least,at most".
    void exportTable();
    // The chart on the clipboard as a PNG picture and as SVG, for a document or a chat;
    // nothing when nothing is charted.
    void copyChart();

    // The web page at `page` showing the charted expressions: one e= each, URL-encoded,
    // «https://host/kestro.html#e=3d6&e=2d8kh1%2B3».
    QString link(const QString& page) const;
    // Puts link(page) on the clipboard.
    void copyLink(const QString& page);

    QByteArray pngBytes() const;
    QByteArray svgBytes() const;
    QByteArray csvBytes() const;

private:
    // False, after telling the user, when nothing is charted yet.
    bool hasChart();
    void alert(const std::string& message);

    const ChartWidget& chart_;
    Dialogs& dialogs_;
};

}  // namespace kestro
