#pragma once
// Secrets kept between runs (the last lobby password, remembered logons) in a protected form:
// authenticated encryption under a random key of the user's own, held in a private file beside
// the registry file. The protected form is plain text, fit for a registry text value.

#include <string>
#include <string_view>

namespace pallow {

// "$XDG_CONFIG_HOME/zorrins-pallow/secret-key" (with the same stand-ins as the registry file);
// empty when no home folder is known. Looked up at each call.
std::string SecretKeyFilePath();

// The protected form of `plain`: "v1:" followed by the base64 of a fresh random nonce and the
// ciphertext with its tag. The key file is created (mode 0600, written atomically) on first
// use. An empty `plain` gives an empty text; so does any failure (no key could be read or
// made), so clear text never takes the place of the protected form.
std::string ProtectSecret(std::string_view plain);

// The secret back from its protected form. Empty on any failure: an empty or malformed text, a
// missing key file, another key, or a changed text. Never creates the key file.
std::string UnprotectSecret(std::string_view text);

}  // namespace pallow
