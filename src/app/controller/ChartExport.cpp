#include "app/controller/ChartExport.h"

#include "app/storage/AtomicFiles.h"
#include "app/toolkit/Dialogs.h"
#include "app/windows/ChartWidget.h"
#include "expressions/Expression.h"
#include "render/CsvTable.h"
#include "render/SvgChart.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace kestro {

namespace {

// Passing the length copies the whole string, zero bytes included.
QByteArray bytesOf(const std::string& text) { return {text.data(), static_cast<qsizetype>(text.size())}; }

}  // namespace

ChartExport::ChartExport(const ChartWidget& chart, Dialogs& dialogs) : chart_(chart), dialogs_(dialogs) {}

void ChartExport::alert(const std::string& message) {
    Alert box;
    box.message = message;
    dialogs_.runAlert(box);
}

bool ChartExport::hasChart() {
    if (chart_.expressions().empty()) {
        alert("There is no chart to export: roll an expression first.");
        return false;
    }
    return true;
}

QString ChartExport::link(const QString& page) const {
    QStringList parts;
    for (const ChartedExpression& charted : chart_.expressions())
        parts << QStringLiteral("e=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(charted.title)));
    return parts.isEmpty() ? page : page + QLatin1Char('#') + parts.join(QLatin1Char('&'));
}

void ChartExport::copyLink(const QString& page) {
    if (hasChart()) QGuiApplication::clipboard()->setText(link(page));
}

QByteArray ChartExport::pngBytes() const {
    QByteArray bytes;
    // The buffer writes straight into `bytes`, and must be open before the image can be saved to
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    chart_.image(QSize(kWidth, kHeight)).save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartExport::svgBytes() const { return bytesOf(render::svgChart(chart_.chart(), kWidth, kHeight)); }

// The header is written once, then the rows of each expression in chart order, told apart by the
// title.
QByteArray ChartExport::csvBytes() const {
    std::string csv = render::csvHeader();
    for (const ChartedExpression& charted : chart_.expressions()) {
        csv += render::csvRows(charted.title, charted.expression->profileReference());
    }
    return bytesOf(csv);
}

void ChartExport::copyChart() {
    if (!hasChart()) {
        return;
    }
    auto* data = new QMimeData;
    data->setImageData(chart_.image(QSize(kWidth, kHeight)));
    data->setData(QStringLiteral("image/png"), pngBytes());
    data->setData(QStringLiteral("image/svg+xml"), svgBytes());
    QGuiApplication::clipboard()->setMimeData(data);
}

void ChartExport::exportChart() {
    if (!hasChart()) {
        return;
    }
    const auto chosen = dialogs_.saveFilePanel(
        {"Export Chart", "The chart will be saved as a PNG or SVG picture.", {"png", "svg"}, "Kestro Chart.png", {}});
    if (!chosen) {
        return;
    }
    QString path = QString::fromStdString(*chosen);
    // The name decides the format: "a.SVG" is written as SVG, "a.png" as PNG, and "a" or "a.jpg"
    // becomes "a.png" or "a.jpg.png".
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    if (!svg && !path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        path += QLatin1String(".png");
    }
    if (!writeFileAtomically(path, svg ? svgBytes() : pngBytes())) {
        alert("There was an error saving the chart.");
    }
}

void ChartExport::exportTable() {
    if (!hasChart()) {
        return;
    }
    const auto path = dialogs_.saveFilePanel(
        {"Export Table as CSV", "The table will be saved as a CSV file.", {"csv"}, "Kestro Table.csv", {}});
    if (!path) {
        return;
    }
    if (!writeFileAtomically(QString::fromStdString(*path), csvBytes())) {
        alert("There was an error saving the table.");
    }
}

}  // namespace kestro
