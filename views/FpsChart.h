#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace kv {

// A bar chart of frames per second: one group of bars per demo, one bar per
// run in each group, in the run's colour, with a value axis and a legend of
// the runs. A demo a run has no result for gets no bar in that run's place.
class FpsChart : public QWidget {
  Q_OBJECT
 public:
  struct Series {
    QString label;
    std::vector<double> fps;  // per demo, in the order of SetData's demos; < 0: no result
  };

  explicit FpsChart(QWidget* parent = nullptr);

  void SetData(std::vector<QString> demos, std::vector<Series> series);
  // The colour of the run drawn at position index of the series.
  static QColor SeriesColour(std::size_t index);
  // The value axis' top and step for a largest value: a round step, at most
  // eight steps, the top at or above the value.
  static std::pair<double, double> AxisScale(double largest);

  QSize sizeHint() const override { return {560, 260}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QString> demos_;
  std::vector<Series> series_;
};

}  // namespace kv
