// Placeholder entry point until the application object exists.
#include <cstdio>

int main()
{
	fprintf(stderr,
		"vorn: the editor is not built yet; this build holds the platform kits "
		"and their tests only.\n");
	return 0;
}
