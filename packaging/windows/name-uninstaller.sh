#!/usr/bin/env bash
# name-uninstaller.sh FILE: gives the uninstaller NSIS makes from the installer (FILE) its own
# description: the version information both share says "Stalvo installer", which becomes
# "Stalvo uninstall" (as long, so nothing else moves). makensis runs this on the uninstaller
# before it stores it (!uninstfinalize). The uninstaller checks itself at its start against the
# CRC-32 that ends its data, taken over all but its first 512 bytes (the headers): that is
# taken again. Fails unless the description is there exactly once.
set -euo pipefail
perl -MCompress::Zlib -0777 -e '
  my $file = shift;
  open(my $in, "<:raw", $file) or die "name-uninstaller: $file: $!\n";
  my $data = do { local $/; <$in> };
  close $in;
  my ($from, $to) = map { join "", map { "$_\0" } split //, $_ } "Stalvo installer", "Stalvo uninstall";
  my $count = () = $data =~ /\Q$from\E/g;
  die "name-uninstaller: the description is there $count times\n" unless $count == 1;
  $data =~ s/\Q$from\E/$to/;
  # The first header: its flags, then the signature, on a 512-byte boundary after the program.
  my $at = -1;
  for (my $i = 512; $i + 28 <= length $data; $i += 512) {
    if (substr($data, $i + 4, 16) eq "\xEF\xBE\xAD\xDENullsoftInst") { $at = $i; last; }
  }
  die "name-uninstaller: no NSIS header\n" if $at < 0;
  my $length = unpack("V", substr($data, $at + 24, 4));  # of the data from the header on
  my $crc_at = $at + $length - 4;
  die "name-uninstaller: the data length is out of the file\n"
    if $crc_at < 512 || $crc_at + 4 > length $data;
  substr($data, $crc_at, 4) = pack("V", crc32(substr($data, 512, $crc_at - 512)));
  open(my $out, ">:raw", $file) or die "name-uninstaller: $file: $!\n";
  print $out $data;
  close $out or die "name-uninstaller: $file: $!\n";
' "$1"
