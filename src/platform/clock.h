#pragma once
// Today and now come from one injectable clock, so tests can stand on any day.
#include <QDate>
#include <QDateTime>
#include <memory>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(QDateTime t) { t_ = std::move(t); }

private:
    QDateTime t_;
};

const Clock& clock();
void setClock(std::unique_ptr<Clock> c);

} // namespace platform
