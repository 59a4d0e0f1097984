// For tests: the resources that stand for the application's own.
#ifndef KIT_TRANSLATION_TESTING_H
#define KIT_TRANSLATION_TESTING_H

class BResources;

namespace kit {

// NULL goes back to the running program's resources.
void SetAppResourcesForTesting(BResources* resources);

} // namespace kit

#endif
