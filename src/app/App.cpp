#include "app/App.h"
#include "BuildSettings.h"
#include "util/OneInstance.h"

#include <QCoreApplication>
#include <QThread>

using Instance = OneInstance<App>;

App &App::get() {
  if (!Instance::existing())
    new App();
  return *Instance::existing();
}

App *App::existing() {
  return Instance::existing();
}

App::App() {
  Instance::adopt(this);
  setObjectName(QStringLiteral("App"));
}

App::~App() {
  Instance::forget(this);
}

QString App::ShortVersion() {
  return QStringLiteral(QV_VERSION);
}
QString App::LongVersion() {
  return QStringLiteral("Quorvane " QV_VERSION " © 2012-2026 Brenlow");
}
QString App::ProductName() {
  return QStringLiteral("Quorvane");
}

QString App::ThrPt1() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPt1_;
}
void App::setThrPt1(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPt1_ = v;
}
QString App::ThrPt2() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPt2_;
}
void App::setThrPt2(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPt2_ = v;
}
QString App::ThrPt3() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPt3_;
}
void App::setThrPt3(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPt3_ = v;
}
QString App::ThrPf1() const {
  std::lock_guard lock(mailboxMutex_);
  return thrPf1_;
}
void App::setThrPf1(const QString &v) {
  std::lock_guard lock(mailboxMutex_);
  thrPf1_ = v;
}

void App::MailboxIdle() {
  {
    std::lock_guard lock(mailboxMutex_);
    thrPt1_.clear();
    thrPt2_.clear();
    thrPt3_.clear();
    thrPf1_.clear();
  }
  thrPd1_ = false;
  thrPd2_ = false;
  thrPd3_ = false;
  thrPn1_ = -1;
}

void App::PostToUi(std::function<void()> fn) {
  if (QThread::currentThread() == thread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(
      this,
      [fn = std::move(fn)] {
        try {
          fn();
        } catch (...) {
        }
      },
      Qt::QueuedConnection);
}
