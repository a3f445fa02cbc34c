// SPDX-FileCopyrightText: 2026 Dusk Beacon contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/ServiceAddresses.h"

#include "store/Configuration.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString Base(const QString& service)
{
    Configuration configuration;
    configuration.ServiceText = service;
    return ServiceAddresses::Base(configuration);
}

QString Probe(const QString& probe)
{
    Configuration configuration;
    configuration.ProbeText = probe;
    return ServiceAddresses::Probe(configuration);
}

QString Signup(const QString& signup, const QString& service = QString())
{
    Configuration configuration;
    configuration.SignupText = signup;
    configuration.ServiceText = service;
    return ServiceAddresses::Signup(configuration);
}

// For the service and for the page of the probe.
const char16_t* const kUnusableAddresses[] = {
    u"",
    u" ",
    u"service.example.org",
    u"//service.example.org",
    u"http",
    u"http:",
    u"http://",
    u"http:///",
    u"http:///cgi-bin",
    u"http://:8750",
    u"http:service.example.org",
    u"http://service.example.org:port",
    u"http://service.example.org:65536",
    u"http://service.example.org:80:80",
    u"http://[::1",
    u"http://[example]",
    u"http://service example.org",
    u"http://service.example.org/a b",
    u"http://service.example.org/a\nb",
    u"http://service.example.org\\@other.example.org",
    u"http://service.example.org/%zz",
    u"http://user@service.example.org",
    u"http://user:password@service.example.org",
    u"http://:password@service.example.org",
    u"http://@service.example.org",
    u"http://<b>.example.org",
    u"ftp://service.example.org",
    u"file:///etc/passwd",
    u"file://service.example.org/etc",
    u"javascript:alert(1)",
    u"httpss://service.example.org",
};

TEST(ServiceAddresses, service_thatCanBeUsed_isTheBase_withoutSlashesAtItsEnd)
{
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"http://service.example.org", u"http://service.example.org"},
        {u"https://service.example.org/", u"https://service.example.org"},
        {u"HTTPS://Service.Example.org//", u"HTTPS://Service.Example.org"},
        {u"http://localhost:8751/", u"http://localhost:8751"},
        {u"http://192.0.2.1:80", u"http://192.0.2.1:80"},
        {u"http://[2001:db8::1]:8750/", u"http://[2001:db8::1]:8750"},
        {u"https://example.org/beacon", u"https://example.org/beacon"},
        {u"https://example.org/a//b/%41//", u"https://example.org/a//b/%41"},
        {u"https://example.org/\u0645\u0633\u062c\u062f", u"https://example.org/\u0645\u0633\u062c\u062f"},
        {u" \t https://example.org/ \r\n", u"https://example.org"},
    };
    for (const auto& [text, base] : rows) {
        EXPECT_EQ(Base(QString::fromUtf16(text)), QString::fromUtf16(base));
    }
}

TEST(ServiceAddresses, serviceOrProbe_thatCannotBeUsed_isTheBuilds)
{
    QString base = QStringLiteral(DUSKBEACON_SERVICE_URL);
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    for (const char16_t* const row : kUnusableAddresses) {
        const QString text = QString::fromUtf16(row);
        EXPECT_EQ(Base(text), base) << text.toStdString();
        EXPECT_EQ(Probe(text), QStringLiteral(DUSKBEACON_PROBE_URL)) << text.toStdString();
    }
    // Paths are appended to the address of the service.
    for (const char16_t* const row : {u"https://example.org?a=1", u"https://example.org/a?",
                                      u"https://example.org/#a", u"https://example.org/a#"}) {
        EXPECT_EQ(Base(QString::fromUtf16(row)), base) << QString::fromUtf16(row).toStdString();
    }
}

TEST(ServiceAddresses, probe_thatCanBeUsed_isRequestedUnchanged)
{
    for (const char* const row :
         {"http://probe.example.org", "https://probe.example.org/", "http://probe.example.org/a//?b=c#d"}) {
        EXPECT_EQ(Probe(QLatin1String(row)), QLatin1String(row));
    }
    EXPECT_EQ(Probe(QStringLiteral(" http://probe.example.org/ ")),
              QStringLiteral("http://probe.example.org/"));
}

TEST(ServiceAddresses, signup_thatCanBeUsed_isShownUnchanged)
{
    const QString longest = QStringLiteral("a@") + QString(48, u'b');
    for (const QString& address :
         {QStringLiteral("test@example.org"), QStringLiteral("Sign.Up+mosque-1@mail.example.org"),
          QStringLiteral("signup@localhost"), QStringLiteral("imam_o'neil@example.org"), longest}) {
        EXPECT_EQ(Signup(address), address);
        EXPECT_EQ(Signup(u' ' + address + u'\n'), address);
    }
}

TEST(ServiceAddresses, signup_thatCannotBeUsed_isAtTheHostOfTheService)
{
    const QString service = QStringLiteral("https://times.example.org:8443/beacon/");
    const QString tooLong = QStringLiteral("a@") + QString(49, u'b');
    for (const QString& text :
         {QString(), QStringLiteral(" "), QStringLiteral("@"), QStringLiteral("test"),
          QStringLiteral("test@"), QStringLiteral("@example.org"), QStringLiteral("a@b@example.org"),
          QStringLiteral("a b@example.org"), QStringLiteral("a@example.org, b@example.org"),
          QStringLiteral("a@example.org\nb"), QStringLiteral("mailto:a@example.org"),
          QStringLiteral("Test <a@example.org>"), QStringLiteral("a@\u0645.example.org"),
          QStringLiteral("\u202Ea@example.org"), tooLong}) {
        EXPECT_EQ(Signup(text, service), QStringLiteral("signup@times.example.org")) << text.toStdString();
        EXPECT_EQ(Signup(text),
                  QStringLiteral("signup@") + QUrl(QStringLiteral(DUSKBEACON_SERVICE_URL)).host());
    }
}

} // namespace
