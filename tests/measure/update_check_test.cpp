// The update check end to end: the panel's connection asks a local HTTPS
// server, the answer goes through the hand-over text and the delivery
// timer to the dialog (answered by the fake).
#include "BuildSettings.h"
#include "measure/WinMain.h"
#include "measure/update/URLConnection.h"
#include "measure/update/VersionCheck.h"
#include "update_test_server.h"

#include "TestSupport.h"
#include "platform/fakes/FakePlatform.h"
#include "text/Localisation.h"
#include "util/Fncts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

const QString kVersionFileUrl = QStringLiteral("https://" QV_WEB_HOST "/Brenlow/NtVers/Quorvane_V.txt");

// Qt's French translations, as the program installs them, for one test.
class QtInFrench {
public:
  QtInFrench() {
    ok_ = translator_.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
          QCoreApplication::installTranslator(&translator_);
  }
  ~QtInFrench() { QCoreApplication::removeTranslator(&translator_); }
  bool ok() const { return ok_; }

private:
  QTranslator translator_;
  bool ok_ = false;
};

// What Qt's HTTP client says of a request it gave up (a time-out, an
// answer cut off), in the language installed.
QString operationCanceled() {
  return QCoreApplication::translate("QNetworkReplyHttpImpl", "Operation canceled");
}

class UpdateCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    const updatetest::Certificates &c = updatetest::certificates();
    if (!c.ok())
      GTEST_SKIP() << "No test certificates: " << c.error.toStdString();
    server = std::make_unique<updatetest::HttpsServer>(c.server, c.serverKey);
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    panel = &WinMain::getWithoutOpening();
    panel->URLCnctVerMaJ->setServerOverride(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server->serverPort())));
    static bool caAdded = false;
    if (!caAdded) {
      panel->URLCnctVerMaJ->addCaCertificates(c.ca);
      caAdded = true;
    }
    panel->URLCnctVerMaJ->setTimeoutOverrideMs(-1);
    Fncts::DrapMenu = true;
    Fncts::AlertVerAjour = true;
    Fncts::TexteVerMaJ.clear();
  }
  void TearDown() override {
    if (panel) {
      panel->URLCnctVerMaJ->setTimeoutOverrideMs(-1);
      panel->TimerVerMaJ->stop();
      panel->TimerVerMaJ->setInterval(1);
    }
    Fncts::TexteVerMaJ.clear();
    Fncts::DrapMenu = false;
  }

  // Sends the request and waits (bounded) for the outcome's dialog.
  const platform::fakes::FakeDialogs::Shown *checkAndWait() {
    panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
    testsupport::waitUntil([&] { return !fake.dialogs.shown.isEmpty(); }, 15000);
    return fake.dialogs.shown.isEmpty() ? nullptr : &fake.dialogs.shown.first();
  }
  QString impossible() const { return Localisation::Txt_Ver_MaJ_impo(); }

  platform::fakes::FakePlatform fake;
  std::unique_ptr<updatetest::HttpsServer> server;
  WinMain *panel = nullptr;
};

QString body(const platform::fakes::FakeDialogs::Shown *s) {
  return s ? s->message.body : QString();
}

TEST_F(UpdateCheckTest, CurrentVersionIsUpToDate) {
  server->response = updatetest::HttpsServer::ok("Release Notes\r\nhttps://example.test/q.html\r\nv.1.5.3\r\n");
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(body(shown), Fncts::FoldDialogText(Localisation::Txt_Ver_a_jour(), "v.1.5.3"));
  EXPECT_TRUE(server->lastRequest.startsWith("GET /Brenlow/NtVers/Quorvane_V.txt HTTP/1.1\r\n"));
  // Delivered: the interface is free, nothing waits, the timer is idle at 1 ms.
  EXPECT_TRUE(Fncts::DrapMenu);
  EXPECT_TRUE(Fncts::TexteVerMaJ.isEmpty());
  EXPECT_FALSE(panel->TimerVerMaJ->isActive());
  EXPECT_EQ(panel->TimerVerMaJ->interval(), 1);
}

TEST_F(UpdateCheckTest, NewerVersionShowsItsNotesAndTheHistoryPage) {
  server->response =
      updatetest::HttpsServer::ok("Release Notes\nhttps://example.test/q.html\nv.1.6.0\n-- faster -- safer\n\n");
  fake.dialogs.messageAnswers.enqueue(platform::MessageAnswer::Alternate);
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(body(shown),
            Fncts::FoldDialogText(Localisation::Txt_Ver_Nouv(), "v.1.6.0" + Fncts::LineEnd() + "• faster\n• safer"));
  ASSERT_EQ(fake.opener.urls.size(), 1);
  EXPECT_EQ(fake.opener.urls.at(0).toString(),
            QStringLiteral("https://127.0.0.1:%1/Brenlow/NtVers/Quorvane_AffV.html").arg(server->serverPort()));
}

// An answer of the server, whatever its status, is handed over as an
// answer: its body is no version file, so the check is impossible, with no
// server error of ours in English beside the French text.
TEST_F(UpdateCheckTest, ErrorPagesAndRedirectsAreAnswersThatAreNoVersionFile) {
  struct Case {
    int status;
    const char *reason;
    QByteArray body;
    QByteArray headers;
  };
  const Case cases[] = {
      {404, "Not Found", "<html>Release Notes</html>", ""},
      {500, "Internal Server Error", "", ""},
      {301, "Moved Permanently", "", "Location: https://127.0.0.1:1/elsewhere/Quorvane_V.txt\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    fake.dialogs.shown.clear();
    server->requests = 0;
    server->response = updatetest::HttpsServer::status(c.status, c.reason, c.body, c.headers);
    const auto *shown = checkAndWait();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(body(shown), impossible());
    EXPECT_EQ(server->requests, 1); // a redirect is not followed
    EXPECT_TRUE(testsupport::waitUntil([&] { return Fncts::TexteVerMaJ.isEmpty() && Fncts::DrapMenu; }, 3000));
  }
}

// The failure form of a request that got no answer: the client's error
// number, a blank and the client's own message, in Qt's French.
TEST_F(UpdateCheckTest, ATimeOutIsToldInQtsFrench) {
  QtInFrench french;
  ASSERT_TRUE(french.ok()) << "qtbase_fr.qm in Qt's translations folder";
  ASSERT_NE(operationCanceled(), QStringLiteral("Operation canceled"));
  server->neverAnswer = true;
  panel->URLCnctVerMaJ->setTimeoutOverrideMs(300);
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(body(shown), Fncts::FoldDialogText(impossible(), QStringLiteral("Server Error 5 ") + operationCanceled()));
  EXPECT_EQ(server->requests, 1);
}

// A server that keeps sending a byte now and then does not hold the check:
// the whole answer has its deadline from the request on, and what came of
// it by then is no answer.
TEST_F(UpdateCheckTest, ADrippingServerMeetsTheDeadlineOfTheWholeAnswer) {
  QtInFrench french;
  ASSERT_TRUE(french.ok());
  const QByteArray file = "Release Notes\nhttps://example.test/q.html\nv.1.6.0\n" + QByteArray(100000, 'x');
  server->response = updatetest::HttpsServer::ok(file);
  server->dripMs = 20; // far below the deadline: never idle that long
  panel->URLCnctVerMaJ->setTimeoutOverrideMs(800);
  QElapsedTimer sent;
  sent.start();
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr) << "still waiting after " << sent.elapsed() << " ms, " << server->bytesDripped
                            << " bytes dripped";
  EXPECT_GT(server->bytesDripped, 0);
  EXPECT_EQ(body(shown), Fncts::FoldDialogText(impossible(), QStringLiteral("Server Error 5 ") + operationCanceled()));
  EXPECT_EQ(server->requests, 1);
}

// Asked again while a check is on its way (the menu item chosen twice, or
// during the silent check of the start), no second request goes out: the
// pending one answers, once, and the next check after it asks the server.
TEST_F(UpdateCheckTest, ACheckAskedWhileOneIsPendingSendsNoSecondRequest) {
  server->neverAnswer = true;
  panel->URLCnctVerMaJ->setTimeoutOverrideMs(500);
  panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
  ASSERT_TRUE(testsupport::waitUntil([&] { return server->requests == 1; }, 10000));
  panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
  panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
  EXPECT_EQ(panel->URLCnctVerMaJ->inFlight(), 1);
  ASSERT_TRUE(testsupport::waitUntil([&] { return !fake.dialogs.shown.isEmpty(); }, 15000));
  EXPECT_EQ(panel->URLCnctVerMaJ->inFlight(), 0);
  EXPECT_TRUE(testsupport::waitUntil([&] { return Fncts::TexteVerMaJ.isEmpty() && Fncts::DrapMenu; }, 3000));
  EXPECT_EQ(fake.dialogs.shown.size(), 1);
  EXPECT_EQ(server->requests, 1);

  panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
  EXPECT_TRUE(testsupport::waitUntil([&] { return server->requests == 2; }, 10000));
  EXPECT_TRUE(testsupport::waitUntil([&] { return fake.dialogs.shown.size() == 2; }, 15000));
  EXPECT_EQ(panel->URLCnctVerMaJ->inFlight(), 0);
}

TEST_F(UpdateCheckTest, UntrustedCertificateIsAFailure) {
  const updatetest::Certificates &c = updatetest::certificates();
  updatetest::HttpsServer untrusted(c.selfSigned, c.selfSignedKey);
  ASSERT_TRUE(untrusted.listen(QHostAddress::LocalHost));
  untrusted.response = updatetest::HttpsServer::ok("Release Notes\nhttps://example.test/q.html\nv.1.5.3\n");
  panel->URLCnctVerMaJ->setServerOverride(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(untrusted.serverPort())));
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr);
  const QString text = body(shown);
  EXPECT_TRUE(text.startsWith(Fncts::FoldDialogText(impossible(), "Server Error 6 "))) << text.toStdString();
  EXPECT_EQ(untrusted.requests, 0);
}

TEST_F(UpdateCheckTest, InvalidUtf8IsDroppedAndTheRestKept) {
  server->response =
      updatetest::HttpsServer::ok("Release Notes\nhttps://example.test/q.html\nv.1.6.0\nd\xE9j\xC3\xA0 \xFF vu");
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(body(shown), Fncts::FoldDialogText(Localisation::Txt_Ver_Nouv(),
                                               "v.1.6.0" + Fncts::LineEnd() + QStringLiteral("djà  vu")));
}

TEST_F(UpdateCheckTest, AnEndlessAnswerIsCutOff) {
  QtInFrench french;
  ASSERT_TRUE(french.ok());
  server->response =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3000000\r\n\r\n" + QByteArray(3000000, 'x');
  const auto *shown = checkAndWait();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(body(shown), Fncts::FoldDialogText(impossible(), QStringLiteral("Server Error 5 ") + operationCanceled()))
      << body(shown).toStdString();
}

TEST_F(UpdateCheckTest, SilentCheckOfTheSameVersionShowsNothing) {
  Fncts::AlertVerAjour = false;
  server->response = updatetest::HttpsServer::ok("Release Notes\nhttps://example.test/q.html\nv.1.5.3\n");
  panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
  EXPECT_TRUE(testsupport::waitUntil([] { return Fncts::AlertVerAjour; }, 15000));
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_EQ(fake.sounds.beeps.load(), 0);
}

// A second answer that comes while the first one's dialog is open is shown
// after it, not lost and not taken for a failure.
TEST_F(UpdateCheckTest, SecondAnswerDuringTheDialogIsDeliveredNext) {
  server->response = updatetest::HttpsServer::ok("Release Notes\nhttps://example.test/q.html\nv.1.6.0\n");
  fake.dialogs.whileOpen = [&] {
    fake.dialogs.whileOpen = nullptr;
    panel->URLCnctVerMaJ_ContentReceived(kVersionFileUrl, 200, "Release Notes\nhttps://example.test/q.html\nv.1.5.3\n");
    // The delivery timer fires while the dialog is open: busy, retried later.
    panel->TimerVerMaJ_Action();
    EXPECT_EQ(panel->TimerVerMaJ->interval(), 1000);
  };
  panel->URLCnctVerMaJ->send(QStringLiteral("Get"), kVersionFileUrl, 10);
  ASSERT_TRUE(testsupport::waitUntil([&] { return fake.dialogs.shown.size() >= 2; }, 15000));
  EXPECT_EQ(fake.dialogs.shown.at(0).message.body,
            Fncts::FoldDialogText(Localisation::Txt_Ver_Nouv(), "v.1.6.0" + Fncts::LineEnd()));
  EXPECT_EQ(fake.dialogs.shown.at(1).message.body, Fncts::FoldDialogText(Localisation::Txt_Ver_a_jour(), "v.1.5.3"));
  EXPECT_TRUE(testsupport::waitUntil([&] { return !panel->TimerVerMaJ->isActive(); }, 3000));
  EXPECT_EQ(panel->TimerVerMaJ->interval(), 1);
  EXPECT_EQ(fake.dialogs.shown.size(), 2);
}

TEST(UpdateConnection, RefusesWhatIsNotAnHttpsGet) {
  URLConnection c;
  QSignalSpy failed(&c, &URLConnection::failed);
  QSignalSpy received(&c, &URLConnection::contentReceived);
  c.send(QStringLiteral("Post"), kVersionFileUrl, 10);
  c.send(QStringLiteral("Get"), QStringLiteral("http://" QV_WEB_HOST "/x"), 10);
  c.send(QStringLiteral("Get"), QStringLiteral("file:///etc/passwd"), 10);
  EXPECT_EQ(failed.size(), 0); // answers come after send() returns
  EXPECT_TRUE(testsupport::waitUntil([&] { return failed.size() == 3; }, 3000));
  EXPECT_EQ(received.size(), 0);
}

TEST(UpdateConnection, AFailureWithSeveralLinesBecomesOneLine) {
  platform::fakes::FakePlatform fake;
  WinMain &panel = WinMain::getWithoutOpening();
  panel.URLCnctVerMaJ_Error(-3, QStringLiteral("first\r\nsecond\rthird\nfourth"));
  EXPECT_EQ(Fncts::TexteVerMaJ, "-3 firstsecondthirdfourth");
  EXPECT_TRUE(panel.TimerVerMaJ->isActive());
  panel.TimerVerMaJ->stop();
  Fncts::TexteVerMaJ.clear();
}

TEST(UpdateDelivery, WhileTheInterfaceIsBusyTheDeliveryWaitsAndRetriesEverySecond) {
  platform::fakes::FakePlatform fake;
  WinMain &panel = WinMain::getWithoutOpening();
  Fncts::AlertVerAjour = true;
  Fncts::DrapMenu = false; // a job runs
  panel.URLCnctVerMaJ_ContentReceived(kVersionFileUrl, 200, "Release Notes\nhttps://example.test/q.html\nv.1.5.3\n");
  EXPECT_TRUE(panel.TimerVerMaJ->isActive());
  EXPECT_EQ(panel.TimerVerMaJ->interval(), 1);
  panel.TimerVerMaJ->stop(); // the tick is played by hand below
  panel.TimerVerMaJ_Action();
  EXPECT_TRUE(panel.TimerVerMaJ->isActive());
  EXPECT_TRUE(panel.TimerVerMaJ->isSingleShot());
  EXPECT_EQ(panel.TimerVerMaJ->interval(), 1000);
  EXPECT_TRUE(fake.dialogs.shown.isEmpty());
  EXPECT_FALSE(Fncts::TexteVerMaJ.isEmpty());

  Fncts::DrapMenu = true; // the job has ended
  panel.TimerVerMaJ_Action();
  EXPECT_EQ(fake.dialogs.shown.size(), 1);
  EXPECT_FALSE(panel.TimerVerMaJ->isActive());
  EXPECT_EQ(panel.TimerVerMaJ->interval(), 1);
  EXPECT_TRUE(Fncts::TexteVerMaJ.isEmpty());
  Fncts::DrapMenu = false;
}

TEST(UpdateDelivery, TwoAnswersBeforeTheTimerFiresGiveOneDeliveryOfTheSecond) {
  platform::fakes::FakePlatform fake;
  WinMain &panel = WinMain::getWithoutOpening();
  Fncts::AlertVerAjour = true;
  Fncts::DrapMenu = true;
  panel.URLCnctVerMaJ_Error(99, QStringLiteral("first"));
  panel.URLCnctVerMaJ_ContentReceived(kVersionFileUrl, 200, "Release Notes\nhttps://example.test/q.html\nv.1.5.3\n");
  ASSERT_TRUE(testsupport::waitUntil([&] { return !panel.TimerVerMaJ->isActive(); }, 3000));
  ASSERT_EQ(fake.dialogs.shown.size(), 1);
  EXPECT_EQ(fake.dialogs.shown.at(0).message.body, Fncts::FoldDialogText(Localisation::Txt_Ver_a_jour(), "v.1.5.3"));
  Fncts::DrapMenu = false;
}

} // namespace
