/*
 * Draws a grouped bar chart of frame rates, with one group per demo and one bar per series.
 * SetData stores the values and asks for a redraw; paintEvent finds the largest value, gets a
 * rounded axis from AxisScale and lays out legend, grid and bars from it. SeriesColour links a bar
 * to its legend entry through the series index.
 */
#include "views/FpsChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kv {

FpsChart::FpsChart(QWidget* parent) : QWidget(parent) {
  setMinimumSize(320, 180);
  // paintEvent does not clear the box itself; the white background comes from this automatic fill.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
}

void FpsChart::SetData(std::vector<QString> demos, std::vector<Series> series) {
  demos_ = std::move(demos);
  series_ = std::move(series);
  update();
}

QColor FpsChart::SeriesColour(std::size_t index) {
  static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                                   QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                   QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f)};
  // The colours repeat after the eighth series, so the ninth has the first one's colour again.
  return colours[index % std::size(colours)];
}

std::pair<double, double> FpsChart::AxisScale(double largest) {
  // Zero, negative, NaN and infinite values get a plain axis of 1, which keeps the logarithm
  // defined and the top above 0 for the divisions in paintEvent.
  if (!(largest > 0) || !std::isfinite(largest)) return {1, 1};
  const double rough = largest / 8;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  double step = magnitude;
  // Takes the smallest step of 1, 2, 5 or 10 times the power of ten that covers the value in at
  // most eight steps. For 130 the magnitude is 10; 8 * 10 is too small, 8 * 20 is enough, so the
  // step is 20 and the top 140.
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * magnitude;
    if (step * 8 >= largest) break;
  }
  // A hair below a whole step still counts as that step, against rounding.
  return {std::ceil(largest / step - 1e-9) * step, step};
}

void FpsChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QFontMetrics metrics(font());
  const int line = metrics.height();

  if (demos_.empty() || series_.empty()) {
    painter.setPen(Qt::darkGray);
    painter.drawText(rect(), Qt::AlignCenter, tr("No timedemo results to show"));
    return;
  }

  // Starting from 0 keeps negative values, which stand for no result, out of the scale.
  double largest = 0;
  for (const Series& run : series_)
    for (const double fps : run.fps) largest = std::max(largest, fps);
  const auto [top, step] = AxisScale(largest);

  // Legend along the top, the value axis on the left, demo names below.
  const int legend_height = line + 8;
  const int axis_width = metrics.horizontalAdvance(QString::number(top, 'f', 0)) + 12;
  const QRect plot(axis_width, legend_height + 4, width() - axis_width - 8,
                   height() - legend_height - 4 - line - 10);
  // In a very small control only the background shows.
  if (plot.width() < 20 || plot.height() < 20) return;

  int x = axis_width;
  for (std::size_t i = 0; i < series_.size(); ++i) {
    painter.fillRect(x, 4 + (line - 10) / 2, 10, 10, SeriesColour(i));
    painter.setPen(Qt::black);
    const QString label = metrics.elidedText(series_[i].label, Qt::ElideRight, 220);
    painter.drawText(x + 14, 4, metrics.horizontalAdvance(label) + 2, line, Qt::AlignVCenter, label);
    x += 14 + metrics.horizontalAdvance(label) + 16;
  }

  painter.setPen(QColor(0xdd, 0xdd, 0xdd));
  // The half step of slack keeps the top grid line when repeated adding has rounded value slightly
  // above top.
  for (double value = 0; value <= top + step / 2; value += step) {
    const int y = plot.bottom() - static_cast<int>(value / top * plot.height());
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    painter.drawLine(plot.left(), y, plot.right(), y);
    painter.setPen(Qt::black);
    painter.drawText(0, y - line / 2, axis_width - 6, line, Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(value, 'f', step < 1 ? 1 : 0));
  }

  const double group = static_cast<double>(plot.width()) / demos_.size();
  // The bars share 80 percent of a group, leaving a tenth free on each side: 400 pixels for 4
  // demos and 2 series give groups of 100 and bars of 40.
  const double bar = std::max(1.0, group * 0.8 / series_.size());
  for (std::size_t d = 0; d < demos_.size(); ++d) {
    const double group_left = plot.left() + d * group + group * 0.1;
    for (std::size_t s = 0; s < series_.size(); ++s) {
      // A series may hold fewer values than there are demos. A missing one leaves its slot empty,
      // so the other bars keep their places.
      const double fps = d < series_[s].fps.size() ? series_[s].fps[d] : -1;
      if (fps < 0) continue;
      const int height = static_cast<int>(fps / top * plot.height());
      painter.fillRect(QRectF(group_left + s * bar, plot.bottom() - height, bar - 1, height), SeriesColour(s));
    }
    painter.setPen(Qt::black);
    const QString name = metrics.elidedText(demos_[d], Qt::ElideMiddle, static_cast<int>(group) - 2);
    painter.drawText(QRectF(plot.left() + d * group, plot.bottom() + 4, group, line), Qt::AlignHCenter, name);
  }
  // The axes come last so that they lie over the grid and the feet of the bars.
  painter.setPen(Qt::black);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

}  // namespace kv
