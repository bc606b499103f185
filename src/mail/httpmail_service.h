// Constants of the outside HTTPMail service, in one place.
#pragma once

namespace kitemail {

// The service path; the server text of an HTTPMail account is a host followed by it.
inline constexpr char kHttpMailServicePath[] = "/svcs/hotmail/httpmail.asp";
// The host of the service's entry point, which the settings window offers for a new account.
inline constexpr char kHttpMailServiceHost[] = "services.msn.com";
// The namespace of the service's own properties in the folder request.
inline constexpr char kHttpMailSchemaNamespace[] = "http://schemas.microsoft.com/hotmail/";

constexpr int kHttpPort = 80;

}  // namespace kitemail
