// The check key a request carries: the lower-case hexadecimal MD5 digest of
// a text built from the player's open identifier, the open key, the request's
// handler identifier, time and random key, the parameters' texts and a secret.
// The recipe, the secret and the random-key table must agree with the server,
// so all three come from the settings; none of them, nor the key, is logged.
#pragma once

#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"

namespace vask::zuv::basal
{
class Properties;

class DefaultCheckKeyCreater : public System::Object, public CheckKeyCreater
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::CheckKeyCreater>()))
public:
    // The recipe when the settings give none: every input in the order above.
    static constexpr const char* DEFAULT_RECIPE = "{OPEN_ID}{OPEN_KEY}{HANDLER_ID}{TIME}{RANDOM_KEY}{PARAMS}{P_KEY}";

    void Ctor();
    // Reads CHECK_KEY_RECIPE, P_KEY and RANDOM_KEYS (100 integers separated by
    // commas, filling ZuvRequest's table) from the settings.
    void Configure(Properties* settings);

    // The recipe's placeholders {OPEN_ID} {OPEN_KEY} {HANDLER_ID} {TIME}
    // {RANDOM_KEY} {PARAMS} {P_KEY} are replaced by their values (integers in
    // decimal, the parameters' texts joined by ","); other text stays.
    System::String* Create(ZuvRequest* request) override;

    void set_OpenID(System::String* value) { openID = value; }
    void set_OpenKey(System::String* value) { openKey = value; }
    void set_Recipe(System::String* value) { recipe = value; }
    void set_PKey(System::String* value) { pKey = value; }
    // The text of a parameter that is neither a number, a flag nor a text
    // (a message object); without one, the object's own text.
    using ObjectText = Kelto::Delegate<System::String*(System::Object*)>;
    void set_ObjectText(ObjectText* value) { objectText = value; }

    KELTO_MEMBER(System::String*, recipe);
    KELTO_MEMBER(System::String*, pKey);
    KELTO_MEMBER(System::String*, openID);
    KELTO_MEMBER(System::String*, openKey);
    KELTO_MEMBER(ObjectText*, objectText);
};
}  // namespace vask::zuv::basal
