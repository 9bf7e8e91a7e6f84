#pragma once
// Answers a modal window a command opens: answer runs on the first visible
// top-level window of type T as soon as it is shown (within 5 seconds).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

template <typename T>
void WhenShown(const std::function<void(T *)> &answer)
{
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, waited] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (T *window = qobject_cast<T *>(w); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                answer(window);
                return;
            }
        }
        if (++*waited > 500) {
            timer->stop();
            timer->deleteLater();
            qWarning("no window of the expected kind was shown");
        }
    });
    timer->start(10);
}
