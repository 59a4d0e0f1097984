#ifndef _BE_H
#define _BE_H
#include <KitHeaderBegin.h>

#include <AppKit.h>
#include <InterfaceKit.h>
#include <KernelKit.h>
#include <StorageKit.h>
#include <SupportKit.h>
#include <TranslationKit.h>

#include <KitHeaderEnd.h>
#endif
