#pragma once
// Web sites as the cookie keep list names them ("google.com") and the hosts
// browsers store cookies for (".mail.google.com"). Hosts are ASCII in
// browsers' databases (international names in their "xn--" form); a site the
// user writes may hold UTF-8 bytes, which stay as written.
#include <string>
#include <string_view>

namespace zc {

// The site a user's text names, in lower case, without a scheme, a leading
// "*." or ".", leading "www." labels (the site "www.example.com" is
// "example.com", whose cookies it uses), a user, a port, a path or a trailing
// dot: "https://WWW.Google.com:443/mail" is "google.com". "" when the text
// names no host: blanks or other characters a host cannot hold, an empty
// label ("a..b"), or nothing left.
std::string NormaliseSite(std::string_view text);

// A cookie's host as the matcher compares it: lower case, without the leading
// dot of a domain cookie nor a trailing dot (".Mail.google.com" is
// "mail.google.com").
std::string HostOfCookie(std::string_view hostKey);

// The site a host is listed under: its last two labels ("mail.google.com" is
// "google.com"), three where the last two are a common public suffix of two
// labels ("www.sina.com.cn" is "sina.com.cn"); an IP address or a name of one
// label is its own site.
std::string SiteOfHost(std::string_view host);

} // namespace zc
